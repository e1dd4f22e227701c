/*
 * Turns a volume's settings into the tint and vignette it contributes, scaled by weight. While
 * enabled, the volume sits in the registry of its world's RenderSystem.
 */
#include "engine/render/PostEffectVolume.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace sky {

void PostEffectVolume::Describe(TypeBuilder<PostEffectVolume>& t) {
    t.Base<Behaviour>();
    t.Field("weight", &PostEffectVolume::weight);
    t.Field("tintColor", &PostEffectVolume::tintColor);
    t.Field("vignetteIntensity", &PostEffectVolume::vignetteIntensity);
    t.Field("vignetteSmoothness", &PostEffectVolume::vignetteSmoothness);
}

Color PostEffectVolume::effectiveTint() const {
    return Color::Lerp(Color::white(), tintColor, std::clamp(weight, 0.0f, 1.0f));
}

float PostEffectVolume::effectiveVignette() const {
    // Both factors are clamped first: intensity 0.8 at weight 0.5 gives 0.4, and weight 3 counts
    // as 1.
    return std::clamp(vignetteIntensity, 0.0f, 1.0f) * std::clamp(weight, 0.0f, 1.0f);
}

void PostEffectVolume::OnEnable() { world().System<RenderSystem>().volumes().Add(*this); }

void PostEffectVolume::OnDisable() {
    // With no render system there is no registry to leave.
    if (auto* rs = world().FindSystem<RenderSystem>()) rs->volumes().Remove(*this);
}

}  // namespace sky
