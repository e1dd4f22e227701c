/*
 * Takes the base image's material and changes only its stencil comparison.
 */
#include "ui/CutoutMaskUI.h"

namespace sky {

UIMaterial CutoutMaskUI::GetMaterialForRendering() const {
    UIMaterial material = Image::GetMaterialForRendering();
    material.SetInt("_StencilComp", static_cast<int>(CompareFunction::NotEqual));
    return material;
}

}  // namespace sky
