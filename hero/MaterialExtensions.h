#pragma once
// Switches a material's blending between alpha-blended fading and opaque
// drawing: the render-type tag, the blend factors, depth write, the alpha
// keywords and the render queue, in that order. The opaque queue is the
// shader's own (-1).
namespace sky {

class Material;

struct MaterialExtensions {
    static void ToFadeMode(Material& material);
    static void ToOpaqueMode(Material& material);
};

}  // namespace sky
