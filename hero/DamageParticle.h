#pragma once
// A particle stream with a trigger volume: before each tick on a target it
// checks the line of sight from the weapon's muzzle (nothing on
// obstaclesMask between), filters its victims by a mask (props, switches,
// fill cubes and ice always pass; a switch charges twice a tick) and can
// knock back up to maxExplosionTargets bodies around its point of contact,
// a pass that ends at the first target still cooling down. Each time its
// object is enabled with a knock-back radius it knocks back around itself.
// Without a weapon controller it has no muzzle and deals nothing.
#include <array>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"
#include "hero/DamageMask.h"
#include "hero/MagicSchool.h"
#include "hero/TargetTimers.h"

namespace sky {

class Collider;
class DebuffInfo;
class IHittable;
class ParticleSystem;
class WeaponController;

class DamageParticle : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<DamageParticle>& t);

    float damageMin = 0.0f;
    float damageMax = 0.0f;
    float damagePeriod = 0.2f;  // s between ticks on one target
    float explosionForce = 0.0f;
    float explosionRadius = 0.0f;  // 0: no knock-back
    float lifetime = 0.0f;         // s a Play lasts (0: until stopped)
    int maxExplosionTargets = 5;
    DamageMask damageMask = DamageMask::Enemies;
    LayerMask obstaclesMask;
    Ref<ParticleSystem> rootPart;
    MagicSchool magicSchool = MagicSchool::None;
    Ref<DebuffInfo> debuffInfo;

    float Damage() const;
    float MinDPS() const { return damagePeriod > 0 ? damageMin / damagePeriod : 0.0f; }
    float MaxDPS() const { return damagePeriod > 0 ? damageMax / damagePeriod : 0.0f; }
    DebuffInfo* DebuffToApply() const { return debuffInfo.Get(); }
    void SetDamageModifier(float value) { damageModifier = value; }
    // Stored for the weapons that set it; nothing reads it.
    void SetDistanceLimit(float value) { distanceLimit = value; }
    void SetWeaponController(WeaponController* controller);
    void SetColliderState(bool state);
    // The layers the knock-back sees: "Player", "Enemy" or both by the mask.
    int KnockBackLayers() const { return layerMask; }
    const TargetTimers& Cooldowns() const { return damageCooldowns; }

    // Plays the stream and enables its volume; with a lifetime, Stop after it.
    virtual void Play();
    // Stops the stream and disables its volume.
    virtual void Stop();
    // The knock-back around a position.
    virtual void Explode(const Vector3& position);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnTriggerStay(Collider& other) override;

    // The target passes the mask (or is a prop, switch, fill cube or ice).
    bool PassesMask(IHittable& target) const;

    int layerMask = 0;
    float damageModifier = 1.0f;
    float distanceLimit = 0.0f;
    TargetTimers damageCooldowns;
    Ref<WeaponController> weaponController;
    Ref<Collider> ownCollider;
    std::array<RaycastHit, 3> hitsBuffer;
    std::vector<Ref<Collider>> collidersBuffer;
};

}  // namespace sky
