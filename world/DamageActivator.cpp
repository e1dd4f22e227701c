#include "world/DamageActivator.h"

#include "engine/core/Transform.h"
#include "hero/DebuffInfo.h"

namespace sky {

void DamageActivator::Describe(TypeBuilder<DamageActivator>& t) {
    t.Base<MonoBehaviour>();
    t.Field("neededMagic", &DamageActivator::neededMagic);
}

bool DamageActivator::HasConflictingDebuffs(MagicSchool, std::vector<Ref<DebuffInfo>>& debuffInfos) const {
    debuffInfos.clear();
    return false;
}

bool DamageActivator::HasDebuff(MagicSchool, Ref<DebuffInfo>& debuffInfo) const {
    debuffInfo = {};
    return false;
}

Transform* DamageActivator::GetTransform() const { return &transform(); }
Transform* DamageActivator::GetHitPivot() const { return GetTransform(); }

}  // namespace sky
