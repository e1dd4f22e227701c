#pragma once
// One entry of the authored level list, in play order.
#include <string>

#include "engine/core/TypeBuilder.h"
#include "flow/LevelLightSettings.h"

namespace sky {

struct LevelInfo {
    std::string levelName;   // scene name of the level
    std::string levelTitle;  // light settings of a level chosen by number are found by it
    LevelLightSettings lightSettings;

    static void Describe(TypeBuilder<LevelInfo>& t) {
        t.Field("levelName", &LevelInfo::levelName);
        t.Field("levelTitle", &LevelInfo::levelTitle);
        t.Field("lightSettings", &LevelInfo::lightSettings);
    }
};

}  // namespace sky
