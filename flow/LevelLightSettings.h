#pragma once
// Lighting applied when a level has loaded. The fog is always linear.
#include <memory>

#include "engine/core/MathCodecs.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Color.h"
#include "engine/render/RenderCodecs.h"

namespace sky {

class Material;

struct LevelLightSettings {
    std::shared_ptr<Material> skyboxMaterial;  // none: the scene keeps no sky material
    bool enableFog = false;
    Color fogColor{0, 0, 0, 1};
    bool isGradientAmbient = false;  // false: ambient light from the sky material
    Color skyColor{0, 0, 0, 1};
    Color equatorColor{0, 0, 0, 1};
    Color groundColor{0, 0, 0, 1};

    static void Describe(TypeBuilder<LevelLightSettings>& t) {
        t.Field("skyboxMaterial", &LevelLightSettings::skyboxMaterial);
        t.Field("enableFog", &LevelLightSettings::enableFog);
        t.Field("fogColor", &LevelLightSettings::fogColor);
        t.Field("isGradientAmbient", &LevelLightSettings::isGradientAmbient);
        t.Field("skyColor", &LevelLightSettings::skyColor);
        t.Field("equatorColor", &LevelLightSettings::equatorColor);
        t.Field("groundColor", &LevelLightSettings::groundColor);
    }
};

}  // namespace sky
