#pragma once
// The pooled spell missile a weapon fires: it flies along its forward axis
// with optional gravity and homing onto bots, hits each hittable tagged
// "Player", "Enemy" or "DestructibleObstacle" once per flight (a periodic
// hit) with its debuff, and then explodes, sticks, passes on, or leaves a
// damage area where it strikes the "Ground" layer. Stuck in a bot it
// explodes explosionDelay later; stuck in the hero or a prop it waits for
// that target's death. It may pull the bots it flies past. Colliders tagged
// "Trigger" never stop it.
//
// A stuck projectile follows the pivot it struck without becoming its
// child, so a target that is switched off or destroyed sends it back to the
// pool instead of taking it along; bots it pulls are let go when it ends.
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/PrefabTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "framework/IPooledObject.h"
#include "framework/ParticlePooledObject.h"
#include "hero/DamageArea.h"
#include "hero/MagicSchool.h"

namespace sky {

class Collider;
class DebuffInfo;
class IEnemiesManager;
class IGameController;
class IHittable;
class ITelekinetic;
class TrailRenderer;
class Transform;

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
    float guidingAngle = 30.0f;  // 0..180; compared with the steering angle in radians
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
    IHittable* GetOwner() const { return owner.Get(); }

    std::string GetName() const override { return name(); }
    void SetName(const std::string& value) override { Object::SetName(value); }

    // Starts the flight; the caller placed and aimed it and set its owner.
    virtual void Launch(IHittable* target, float modifier);
    // Ends the flight: effect, reset, back to the pool.
    virtual void Explode();

    bool IsLaunched() const { return isLaunched; }
    bool IsFixated() const { return isFixated; }
    bool IsWaitingForTargetDeath() const { return waitTargetDeath; }
    IHittable* GetTargetHittable() const { return targetHittable.Get(); }
    Transform* GetTargetPoint() const { return target.Get(); }
    float GetDamageModifier() const { return damageModifier; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // Stuck: the trail stops; waiting for the target's death only with a target.
    void FixateOnTarget(bool untilTargetDeath);
    // The flight's state cleared and the projectile parked, without an effect.
    void ResetAndPark();

    Ref<IEnemiesManager> enemiesManager;
    Ref<IGameController> gameController;

    Ref<IHittable> owner;
    Ref<Transform> target;  // the hit pivot it homes to
    Ref<IHittable> targetHittable;
    bool targetSelected = false;
    float timeToDeath = 3.0f;
    float timeToChangeTarget = 0.0f;
    float damageModifier = 1.0f;
    float distanceLeft = 0.0f;
    Quaternion m_targetRot = Quaternion::identity();
    bool isLaunched = false;
    bool isFixated = false;
    bool waitTargetDeath = false;
    std::vector<InstanceId> affectedHittables;  // hit in this flight

private:
    bool IsOwnCollider(const Collider& other) const;
    // A live telekinetic bot collider ("Enemy") for the pull, or null.
    ITelekinetic* PullableBot(const Collider& other) const;
    void StickTo(Transform* pivot);
    void EndPulls();

    Ref<Transform> stuckTo;  // the pivot a stuck projectile follows
    bool stuckToTarget = false;
    Vector3 stuckLocalPosition;
    Quaternion stuckLocalRotation = Quaternion::identity();
    std::vector<Ref<ITelekinetic>> pulled;
};

}  // namespace sky
