/*
 * Binds the weapon record's members to string names and attaches the range rules their values must
 * meet, on top of what DataAsset itself describes.
 */
#include "hero/WeaponInfo.h"

#include "engine/anim/AnimatorOverrideController.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiFieldCodecs.h"

namespace sky {

// The strings are independent of the member names, so renaming a member in C++ leaves its data
// name as it was until the string is changed too.
void WeaponInfo::Describe(TypeBuilder<WeaponInfo>& t) {
    t.Base<DataAsset>();
    t.Field("weaponName", &WeaponInfo::weaponName);
    t.Field("weaponType", &WeaponInfo::weaponType);
    t.Field("soundType", &WeaponInfo::soundType);
    t.Field("desc", &WeaponInfo::desc);
    t.Field("effectDesc", &WeaponInfo::effectDesc);
    t.Field("cost", &WeaponInfo::cost).NonNegative();
    t.Field("channeling", &WeaponInfo::channeling);
    // Shot rates divide a minute and the cooling time divides the heat: at 0
    // a weapon would reload or cool forever.
    t.Field("rpm", &WeaponInfo::rpm).Positive().Finite();
    t.Field("heatPerShot", &WeaponInfo::heatPerShot).NonNegative().Finite();
    t.Field("coolingTime", &WeaponInfo::coolingTime).Positive().Finite();
    t.Field("ragePerShot", &WeaponInfo::ragePerShot).NonNegative().Finite();
    // For a channelled weapon this takes the place of rpm as the divisor: at 120 ticks and a rage
    // modifier of 1 the reload lasts 60 / 120 = 0.5 s.
    t.Field("ticksPerMinute", &WeaponInfo::ticksPerMinute).Positive().Finite();
    t.Field("shootDistance", &WeaponInfo::shootDistance).NonNegative().Finite();
    t.Field("castCostBase", &WeaponInfo::castCostBase).NonNegative().Finite();
    t.Field("castCostPerSecond", &WeaponInfo::castCostPerSecond).NonNegative().Finite();
    t.Field("damageBonusPerLevel", &WeaponInfo::damageBonusPerLevel).NonNegative().Finite();
    // References carry no range rule. An empty projectilePrefab is a valid record: it leaves room
    // for a ground spell.
    t.Field("projectilePrefab", &WeaponInfo::projectilePrefab);
    t.Field("icon", &WeaponInfo::icon);
    t.Field("damageAreaToSpawn", &WeaponInfo::damageAreaToSpawn);
    t.Field("objectToSpawn", &WeaponInfo::objectToSpawn);
    t.Field("muzzleFlash", &WeaponInfo::muzzleFlash);
    t.Field("overridenAnimController", &WeaponInfo::overridenAnimController);
}

}  // namespace sky
