#include "hero/DebuffInfo.h"

#include "engine/ui/Sprite.h"
#include "engine/ui/UiFieldCodecs.h"

namespace sky {

void DebuffInfo::Describe(TypeBuilder<DebuffInfo>& t) {
    t.Base<DataAsset>();
    t.Field("icon", &DebuffInfo::icon);
    t.Field("damagePerSecond", &DebuffInfo::damagePerSecond);
    t.Field("duration", &DebuffInfo::duration);
    t.Field("slowFactor", &DebuffInfo::slowFactor);
    t.Field("isStunning", &DebuffInfo::isStunning);
    t.Field("debuffSchool", &DebuffInfo::debuffSchool);
}

}  // namespace sky
