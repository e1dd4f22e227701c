#pragma once
// An image that draws everywhere except inside its parent mask's shape: the
// tutorial's darkening overlay, with a hole where the highlighted element
// shows through. Put it under an image with a Mask.
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Image.h"

namespace sky {

class CutoutMaskUI : public Image {
public:
    static void Describe(TypeBuilder<CutoutMaskUI>& t) { t.Base<Image>(); }

    // The usual material with "_StencilComp" 6 (not equal).
    UIMaterial GetMaterialForRendering() const override;
};

}  // namespace sky
