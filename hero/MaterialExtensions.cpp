/*
 * Rewrites one set of render settings on a material in place, with both methods touching the same
 * settings so that either one fully replaces the other's state.
 */
#include "hero/MaterialExtensions.h"

#include "engine/render/Material.h"

namespace sky {

void MaterialExtensions::ToFadeMode(Material& material) {
    material.SetOverrideTag("RenderType", "Transparent");
    material.SetInt("_SrcBlend", 5);   // source alpha
    // With a source alpha of 0.25, the result is a quarter of this surface and three quarters of
    // what lies behind it.
    material.SetInt("_DstBlend", 10);  // one minus source alpha
    // Without depth writes, a half-faded surface does not hide things drawn after it.
    material.SetInt("_ZWrite", 0);
    material.DisableKeyword("_ALPHATEST_ON");
    material.EnableKeyword("_ALPHABLEND_ON");
    material.DisableKeyword("_ALPHAPREMULTIPLY_ON");
    material.SetRenderQueue(3000);
}

void MaterialExtensions::ToOpaqueMode(Material& material) {
    material.SetOverrideTag("RenderType", "");
    material.SetInt("_SrcBlend", 1);  // one
    material.SetInt("_DstBlend", 0);  // zero
    material.SetInt("_ZWrite", 1);
    material.DisableKeyword("_ALPHATEST_ON");
    material.DisableKeyword("_ALPHABLEND_ON");
    material.DisableKeyword("_ALPHAPREMULTIPLY_ON");
    material.SetRenderQueue(-1);
}

}  // namespace sky
