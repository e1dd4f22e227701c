#pragma once
// PostEffectVolume: a global screen effect blended in by weight (0..1):
// the frame is multiplied by tintColor and darkened towards the corners by
// vignetteIntensity. Several volumes combine (tints multiply, the strongest
// vignette wins). Drawn after the scene, before the UI overlay.
#include "engine/core/Behaviour.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Color.h"

namespace sky {

class PostEffectVolume : public Behaviour {
public:
    float weight = 1.0f;
    Color tintColor = Color::white();
    float vignetteIntensity = 0.0f;  // 0 none, 1 black corners
    float vignetteSmoothness = 0.5f;

    // The tint this volume applies at its weight: white lerped towards tintColor.
    Color effectiveTint() const;
    float effectiveVignette() const;

    static void Describe(TypeBuilder<PostEffectVolume>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace sky
