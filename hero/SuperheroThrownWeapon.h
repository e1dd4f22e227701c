#pragma once
// What the blade, the shield and the hammer share: launched unparented as a
// dynamic body with one impulse of `movingSpeed`, spun a fixed angle each
// physics step while it flies, it damages a hittable whose own collider it
// touches as a trigger, sticks to whatever it touches (never the hero) and
// goes back to the pool `timeToDestroy` seconds later, through a delayed
// call by name. Each kind gives its launch direction, pose, spin and
// sticking effect.
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Vector3.h"
#include "hero/SuperheroBulletObject.h"

namespace sky {

class Collider;
class ParticleSystem;
class Rigidbody;
class Transform;
struct Collision;

class SuperheroThrownWeapon : public SuperheroBulletObject {
public:
    static void Describe(TypeBuilder<SuperheroThrownWeapon>& t);

    static constexpr const char* PlayerTag = "Player";

    // --- Authored settings ----------------------------------------------------
    Ref<Rigidbody> body;
    Ref<Transform> transformComponent;  // the weapon's own transform
    Ref<ParticleSystem> particleCollision;
    float movingSpeed = 12.0f;
    float minDamage = 5.0f;
    float maxDamage = 12.0f;
    float timeToDestroy = 3.0f;   // s from sticking to the return
    float rotatingSpeed = 60.0f;  // degrees per physics step

    void Launch(Camera* camera, IGameUIController* ui) override;
    bool IsLaunched() const { return launched; }

    void OnTriggerEnter(Collider& other) override;
    void OnCollisionEnter(const Collision& collision) override;

protected:
    void FixedUpdate() override;

    // The unit direction of the impulse.
    virtual Vector3 LaunchDirection(Camera* camera, IGameUIController* ui) const;
    // The pose after the impulse; none by default.
    virtual void ApplyPose() {}
    // One physics step of spin while flying; none by default.
    virtual void Spin() {}
    // The effect when it sticks; none by default.
    virtual void OnStuck() {}
    // The name of the delayed call that returns it to the pool.
    virtual const char* ReturnCallName() const = 0;

    // Back to the pool (the delayed calls).
    void ReturnToPool();
    Vector3 HeroForward() const;

    bool launched = false;
    Ref<Transform> playerTransform;

private:
    // Not the weapon itself, nor tagged "Player".
    bool Accepts(const Collider& other) const;
    void Stick(Transform& to);
};

}  // namespace sky
