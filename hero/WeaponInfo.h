#pragma once
// The record of one spell or hero weapon: names and texts for the screens,
// price, firing rhythm, reach, mana costs, damage bonus per magic level and
// what a shot spawns. Read-only at run time. Templates are prefab files
// whose root carries the component named (the frost block: any object).
#include <memory>
#include <string>

#include "engine/core/DataAsset.h"
#include "engine/core/PrefabTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "framework/ParticlePooledObject.h"
#include "framework/SoundType.h"
#include "hero/DamageArea.h"
#include "hero/MagicSchool.h"
#include "hero/Projectile.h"

namespace sky {

class AnimatorOverrideController;
class Sprite;

class WeaponInfo : public DataAsset {
public:
    static void Describe(TypeBuilder<WeaponInfo>& t);

    std::string weaponName;
    MagicSchool weaponType = MagicSchool::None;  // the key by which the hero finds the rig
    SoundType soundType = SoundType::None;       // played at every shot
    std::string desc;
    std::string effectDesc;
    int cost = 0;            // price in coins
    bool channeling = false;
    float rpm = 60.0f;       // shots per minute of a non-channelled weapon
    float heatPerShot = 0.0f;
    float coolingTime = 1.0f;
    float ragePerShot = 1.0f;
    float ticksPerMinute = 60.0f;  // shots per minute of a channelled weapon
    float shootDistance = 30.0f;
    float castCostBase = 20.0f;
    float castCostPerSecond = 12.0f;
    float damageBonusPerLevel = 0.0f;  // per magic level above 1
    PrefabTemplate<Projectile> projectilePrefab;  // when set no ground spell is cast
    std::shared_ptr<Sprite> icon;
    PrefabTemplate<sky::DamageArea> damageAreaToSpawn;  // ground area placed at a ground hit
    PrefabTemplate<GameObject> objectToSpawn;      // object placed at a ground hit (the frost block)
    PrefabTemplate<ParticlePooledObject> muzzleFlash;
    Ref<AnimatorOverrideController> overridenAnimController;

    const std::string& Name() const { return weaponName; }
    MagicSchool WeaponType() const { return weaponType; }
    SoundType GetSoundType() const { return soundType; }
    const std::string& Desc() const { return desc; }
    const std::string& EffectDesc() const { return effectDesc; }
    int Cost() const { return cost; }
    bool IsChanneling() const { return channeling; }
    float RPM() const { return rpm; }
    float HeatPerShot() const { return heatPerShot; }
    float CoolingTime() const { return coolingTime; }
    float RagePerShot() const { return ragePerShot; }
    float TicksPerMinute() const { return ticksPerMinute; }
    float ShootDistance() const { return shootDistance; }
    float CastCostBase() const { return castCostBase; }
    float CastCostPerSecond() const { return castCostPerSecond; }
    float DamageBonusPerLevel() const { return damageBonusPerLevel; }
    const PrefabTemplate<Projectile>& ProjectilePrefab() const { return projectilePrefab; }
    const std::shared_ptr<Sprite>& Icon() const { return icon; }
    const PrefabTemplate<sky::DamageArea>& DamageArea() const { return damageAreaToSpawn; }
    const PrefabTemplate<GameObject>& ObjectToSpawn() const { return objectToSpawn; }
    const PrefabTemplate<ParticlePooledObject>& MuzzleFlashPrefab() const { return muzzleFlash; }
    const Ref<AnimatorOverrideController>& PlayerAnimatorController() const { return overridenAnimController; }
};

}  // namespace sky
