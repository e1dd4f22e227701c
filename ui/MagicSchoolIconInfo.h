#pragma once
// The icon the HUD shows for a magic school.
#include <memory>

#include "engine/core/TypeBuilder.h"
#include "engine/ui/UiFieldCodecs.h"
#include "hero/MagicSchool.h"

namespace sky {

class Sprite;

struct MagicSchoolIconInfo {
    MagicSchool magicSchool = MagicSchool::None;
    std::shared_ptr<Sprite> icon;

    static void Describe(TypeBuilder<MagicSchoolIconInfo>& t) {
        t.Field("magicSchool", &MagicSchoolIconInfo::magicSchool);
        t.Field("icon", &MagicSchoolIconInfo::icon);
    }
};

}  // namespace sky
