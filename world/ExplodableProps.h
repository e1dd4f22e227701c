#pragma once
// One part of a breakable structure: a kinematic destructible prop that the
// first explosion strong enough turns into a physical body, which flies off
// and is removed deathTime seconds later; its holder then throws the other
// parts with a wider radius. A pull also starts (and restarts) the removal
// countdown. Breaking its health only runs the base break.
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "hero/ITelekinetic.h"
#include "world/BaseDestructibleProps.h"

namespace sky {

class ExplodablePropsHolder;
class Rigidbody;

class ExplodableProps : public BaseDestructibleProps, public virtual ITelekinetic {
public:
    static void Describe(TypeBuilder<ExplodableProps>& t);

    static constexpr float ForcedMovementAngularDrag = 30.0f;

    float pushCoef = 1.0f;             // multiplier of the explosion force it receives
    float neededExplosionForce = 1.0f;  // the least force that loosens it
    float deathTime = 3.0f;            // s from the loosening (or a pull) to removal

    void SetHolder(ExplodablePropsHolder* value);
    ExplodablePropsHolder* GetHolder() const { return holder.Get(); }
    float TimeToDeath() const { return timeToDeath; }
    Rigidbody* Body() const { return body.Get(); }

    // --- Telekinesis --------------------------------------------------------------
    void ForcedMoveTo(const Vector3& position) override;
    void StopForcedMovement() override {}
    void Pull(float pullForce, const Vector3& pullPosition, bool isLevitating) override;
    void EndPulling() override {}
    // The loosening: once, by a force of at least neededExplosionForce.
    void Push(float explosionForce, const Vector3& explosionPosition, float explosionRadius, float damage,
              float upwardsModifier, DebuffInfo* debuff) override;
    void PushFromPlayer(float, float) override {}
    void StartDragging(Rigidbody*) override {}
    void EndDragging() override {}
    void DisableDragging() override {}
    bool IsDraggable() const override { return false; }
    int GetTelekineticWeight() const override { return 100; }
    void ReduceTelekinesisResistance(float) override {}

protected:
    void Start() override;
    void Update() override;

    Ref<Rigidbody> body;
    float timeToDeath = 0.0f;  // s left; 0: no countdown
    Ref<ExplodablePropsHolder> holder;
};

}  // namespace sky
