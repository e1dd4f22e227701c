#include "hero/WeaponInfo.h"

#include "engine/anim/AnimatorOverrideController.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiFieldCodecs.h"

namespace sky {

void WeaponInfo::Describe(TypeBuilder<WeaponInfo>& t) {
    t.Base<DataAsset>();
    t.Field("weaponName", &WeaponInfo::weaponName);
    t.Field("weaponType", &WeaponInfo::weaponType);
    t.Field("soundType", &WeaponInfo::soundType);
    t.Field("desc", &WeaponInfo::desc);
    t.Field("effectDesc", &WeaponInfo::effectDesc);
    t.Field("cost", &WeaponInfo::cost).NonNegative();
    t.Field("channeling", &WeaponInfo::channeling);
    t.Field("rpm", &WeaponInfo::rpm).NonNegative();
    t.Field("heatPerShot", &WeaponInfo::heatPerShot).NonNegative();
    t.Field("coolingTime", &WeaponInfo::coolingTime).NonNegative();
    t.Field("ragePerShot", &WeaponInfo::ragePerShot).NonNegative();
    t.Field("ticksPerMinute", &WeaponInfo::ticksPerMinute).NonNegative();
    t.Field("shootDistance", &WeaponInfo::shootDistance).NonNegative();
    t.Field("castCostBase", &WeaponInfo::castCostBase).NonNegative();
    t.Field("castCostPerSecond", &WeaponInfo::castCostPerSecond).NonNegative();
    t.Field("damageBonusPerLevel", &WeaponInfo::damageBonusPerLevel).NonNegative();
    t.Field("projectilePrefab", &WeaponInfo::projectilePrefab);
    t.Field("icon", &WeaponInfo::icon);
    t.Field("damageAreaToSpawn", &WeaponInfo::damageAreaToSpawn);
    t.Field("objectToSpawn", &WeaponInfo::objectToSpawn);
    t.Field("muzzleFlash", &WeaponInfo::muzzleFlash);
    t.Field("overridenAnimController", &WeaponInfo::overridenAnimController);
}

}  // namespace sky
