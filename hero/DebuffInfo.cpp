#include "hero/DebuffInfo.h"

#include "engine/ui/Sprite.h"
#include "engine/ui/UiFieldCodecs.h"

namespace sky {

void DebuffInfo::Describe(TypeBuilder<DebuffInfo>& t) {
    t.Base<DataAsset>();
    t.Field("icon", &DebuffInfo::icon);
    // Negative numbers would heal, never end or speed a target up.
    t.Field("damagePerSecond", &DebuffInfo::damagePerSecond).NonNegative().Finite();
    t.Field("duration", &DebuffInfo::duration).NonNegative().Finite();
    t.Field("slowFactor", &DebuffInfo::slowFactor).NonNegative().Finite();
    t.Field("isStunning", &DebuffInfo::isStunning);
    t.Field("debuffSchool", &DebuffInfo::debuffSchool);
}

}  // namespace sky
