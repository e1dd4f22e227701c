#pragma once
// The pooled spell missile a weapon fires: it flies along its forward axis,
// hits each hittable once with its damage and debuff, and explodes, sticks,
// passes on or leaves a damage area on the ground. Declared with its settings
// and figures (the weapon screens and telekinesis wear read a template's
// damage); the flight is the weapons' work.
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/PrefabTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "framework/IPooledObject.h"
#include "framework/ParticlePooledObject.h"
#include "hero/DamageArea.h"
#include "hero/MagicSchool.h"

namespace sky {

class DebuffInfo;
class IHittable;
class TrailRenderer;

class Projectile : public MonoBehaviour, public IPooledObject {
public:
    static void Describe(TypeBuilder<Projectile>& t);

    static constexpr const char* EnemyTag = "Enemy";
    static constexpr const char* PlayerTag = "Player";
    static constexpr const char* ObstaclesTag = "DestructibleObstacle";
    static constexpr const char* TriggerTag = "Trigger";

    float damageMin = 5.0f;
    float damageMax = 10.0f;
    float speed = 10.0f;  // m/s along the forward axis
    bool isGuiding = false;
    bool isDynamicGuiding = false;
    bool isSingleGuiding = false;
    float dynamicGuidingInterval = 0.5f;
    float guidingForce = 0.4f;  // 0..1
    float guidingSpeed = 4.0f;
    float guidingAngle = 30.0f;  // degrees, 0..180
    float guidingMaxDist = 200.0f;
    float lifetime = 3.0f;
    float explosionDelay = 0.0f;
    PrefabTemplate<ParticlePooledObject> explodeEffect;
    bool dieAfterTargetDistance = false;
    bool explodeOnCollision = true;
    float pullForce = 0.0f;
    float gravityForce = 0.0f;
    Ref<TrailRenderer> trail;
    Ref<DebuffInfo> debuffInfo;
    PrefabTemplate<DamageArea> damageAreaToSpawn;
    MagicSchool magicSchool = MagicSchool::None;

    // damageModifier x a uniform value in [damageMin, damageMax].
    float Damage() const;
    DebuffInfo* GetDebuffInfo() const { return debuffInfo.Get(); }
    float Speed() const { return speed; }
    float Gravity() const { return gravityForce; }
    float DamageMin() const { return damageMin; }
    float DamageMax() const { return damageMax; }
    void SetOwner(IHittable* value);

    std::string GetName() const override { return name(); }
    void SetName(const std::string& value) override { Object::SetName(value); }

    // Starts the flight; the caller placed and aimed it and set its owner.
    virtual void Launch(IHittable* target, float modifier);
    // Ends the flight: effect, back to the pool.
    virtual void Explode();

protected:
    Ref<IHittable> owner;
    float damageModifier = 1.0f;
};

}  // namespace sky
