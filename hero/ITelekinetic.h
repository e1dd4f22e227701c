#pragma once
// A hittable body that telekinesis can grab and drag, that explosions and
// kicks push and that pull projectiles and the web pull. Operations in slot
// order, after those of IHittable.
#include "engine/math/Vector3.h"
#include "hero/IHittable.h"

namespace sky {

class Rigidbody;

class ITelekinetic : public virtual IHittable {
public:
    // 0: stops the body and moves it to the position at once.
    virtual void ForcedMoveTo(const Vector3& position) = 0;
    // 1: ends a forced move (releases the body).
    virtual void StopForcedMovement() = 0;
    // 2: one step of a pull: while draggable and more than 1 m from the
    // point, a force of pullForce toward it. Callers pass isLevitating false.
    virtual void Pull(float pullForce, const Vector3& pullPosition, bool isLevitating) = 0;
    // 3
    virtual void EndPulling() = 0;
    // 4: an explosion push (exploding particles, the hero's kick).
    virtual void Push(float explosionForce, const Vector3& explosionPosition, float explosionRadius, float damage,
                      float upwardsModifier, DebuffInfo* debuff) = 0;
    // 5: the throw at the end of a drag: an impulse along the hero's forward.
    virtual void PushFromPlayer(float pushForce, float damage) = 0;
    // 6: hangs the body on the telekinesis drag body (a spring joint).
    virtual void StartDragging(Rigidbody* dragBody) = 0;
    // 7
    virtual void EndDragging() = 0;
    // 8: undraggable again, with full resistance.
    virtual void DisableDragging() = 0;
    // 9: telekinesis may grab it now.
    virtual bool IsDraggable() const = 0;
    // 10: counted against the spell's capacity.
    virtual int GetTelekineticWeight() const = 0;
    // 11: one frame of resistance wear while the spell acts on the body; a
    // body that does not override it never wears down.
    virtual void UpdateTelekinesisResistance() {}
    // 12: lowers the resistance by a fixed amount (the hero's kick passes 10).
    virtual void ReduceTelekinesisResistance(float f) = 0;
};

}  // namespace sky
