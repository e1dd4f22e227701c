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
    t.Field("cost", &WeaponInfo::cost);
    t.Field("channeling", &WeaponInfo::channeling);
    t.Field("rpm", &WeaponInfo::rpm);
    t.Field("heatPerShot", &WeaponInfo::heatPerShot);
    t.Field("coolingTime", &WeaponInfo::coolingTime);
    t.Field("ragePerShot", &WeaponInfo::ragePerShot);
    t.Field("ticksPerMinute", &WeaponInfo::ticksPerMinute);
    t.Field("shootDistance", &WeaponInfo::shootDistance);
    t.Field("castCostBase", &WeaponInfo::castCostBase);
    t.Field("castCostPerSecond", &WeaponInfo::castCostPerSecond);
    t.Field("damageBonusPerLevel", &WeaponInfo::damageBonusPerLevel);
    t.Field("projectilePrefab", &WeaponInfo::projectilePrefab);
    t.Field("icon", &WeaponInfo::icon);
    t.Field("damageAreaToSpawn", &WeaponInfo::damageAreaToSpawn);
    t.Field("objectToSpawn", &WeaponInfo::objectToSpawn);
    t.Field("muzzleFlash", &WeaponInfo::muzzleFlash);
    t.Field("overridenAnimController", &WeaponInfo::overridenAnimController);
}

}  // namespace sky
