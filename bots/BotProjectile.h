#pragma once
// The bot gun's pooled projectile: it flies in a straight line from its
// launch point to a fixed target in 1 / speed seconds whatever the distance,
// hurts the hero once if it touches him, and goes back to the pool when it
// hits anything, arrives or outlives its life. Each step's travel is swept
// with a ray first, so a fast projectile cannot step over a thin target. Volumes tagged "Trigger",
// bots ("Enemy") and "Obstacle"s are flown through. The hero's thrown
// projectile derives from it and replaces the contact and physics-step
// handlers.
#include <limits>
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Vector3.h"
#include "framework/IPooledObject.h"
#include "framework/SoundType.h"

namespace sky {

class GameObject;
class IGameController;
class IGameUIController;
class ISoundManager;
class ParticleSystem;
class TrailRenderer;

class BotProjectile : public MonoBehaviour, public IPooledObject {
public:
    static void Describe(TypeBuilder<BotProjectile>& t);

    static constexpr const char* ObstaclesTag = "Obstacle";
    static constexpr const char* TriggerTag = "Trigger";
    static constexpr const char* EnemyTag = "Enemy";
    static constexpr float MinDistanceToPlayer = 0.3f;  // compared with a squared distance

    // --- Settings (authored) -----------------------------------------------
    float lifeTime = 3.0f;  // s after launch
    Ref<TrailRenderer> trail;
    Ref<ParticleSystem> hitEffect;
    Ref<GameObject> arrowVisual;

    float Speed() const { return speed; }
    float Damage() const { return damage; }
    bool IsArmed() const { return inited; }
    bool IsMoving() const { return isMoving; }
    const Vector3& PointToMove() const { return pointToMove; }

    // The pool name is the object's name.
    std::string GetName() const override;
    void SetName(const std::string& value) override;

    // Arms the projectile at start, facing the target.
    virtual void Init(const Vector3& targetPosition, const Vector3& startPosition, IGameController* gameController,
                      IGameUIController* gameUIController, ISoundManager* soundManager, float damageModifier);
    // Impact: trail cleared, hit effect played, visual hidden, then back to
    // the pool. Only an armed projectile acts: a second contact in the same
    // step, or a contact and the end of its life, return it once.
    void HitSomething();
    // Back to the pool, trail cleared, disarmed (only while armed).
    void DeinitArrow();

    // Contact handlers, public: contacts reach only components that override them.
    void OnTriggerEnter(Collider& other) override;
    void OnCollisionEnter(const Collision& collision) override;

protected:
    void FixedUpdate() override;
    // "Trigger" volumes, bots and "Obstacle"s do not stop a projectile.
    static bool IsFlownThrough(const GameObject& go);
    // Meets the first collider on the way to `next` (layers this projectile
    // collides with, triggers included) as a contact there; true when it did.
    bool SweepTo(const Vector3& next);

    float damage = 3.0f;
    SoundType hitPlayerSound = SoundType::None;
    float speed = 3.0f;  // start-to-target lengths per second
    bool triggered = false;
    Ref<ISoundManager> soundManager;
    Ref<IGameUIController> gameUIController;
    Ref<IGameController> gameController;
    float destroyTime = std::numeric_limits<float>::max();  // game time of the return
    Vector3 pointToMove;
    bool inited = false;
    bool isMoving = false;
    Vector3 startPos;
    float damageModifier = 1.0f;
    int sweepMask = 0;  // layers this projectile's layer collides with
};

}  // namespace sky
