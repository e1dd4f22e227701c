#pragma once
// CharacterController: an upright capsule moved by Move(motion) with
// collide-and-slide, not by the simulation. Each Move:
//   1. pushes the capsule out of anything it overlaps;
//   2. up pass: the upward part of the motion plus, when the character was
//      on the ground and moves sideways, stepOffset;
//   3. side pass: sweeps the horizontal part, sliding along what it meets
//      (up to 4 contacts). A contact climbs (the motion follows its plane)
//      when its slope is within slopeLimit and it touches no higher than
//      stepOffset above the capsule's bottom; anything else is a wall, slid
//      along horizontally (Sides);
//   4. down pass: the downward part plus the step taken; landing on a slope
//      within slopeLimit sets Below. Landing on a steeper one after a step
//      redoes the move without the step.
// Sweeps stop skinWidth short of surfaces and ignore triggers, the
// controller's own body and layers its layer does not collide with.
// Triggers report the capsule like a kinematic body's collider; dynamic
// bodies bump into it as into a kinematic body. It sends no collision
// callbacks. isTrigger does not apply to it.
#include "engine/core/MathCodecs.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionFlags.h"

namespace sky {

class CharacterController : public Collider {
public:
    // Moves by `motion` (world units). Does nothing on a disabled controller
    // or inactive object. Motions shorter than minMoveDistance do not move it.
    CollisionFlags Move(const Vector3& motion);

    // Touched ground (Below) during the last Move.
    bool isGrounded() const { return HasFlag(flags_, CollisionFlags::Below); }
    CollisionFlags collisionFlags() const { return flags_; }
    // Distance moved by the last Move over the delta time it ran in.
    Vector3 velocity() const { return velocity_; }

    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& c);
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    float slopeLimit() const { return slopeLimit_; }
    void SetSlopeLimit(float degrees) { slopeLimit_ = degrees; }
    float stepOffset() const { return stepOffset_; }
    void SetStepOffset(float v) { stepOffset_ = v; }
    float skinWidth() const { return skinWidth_; }
    void SetSkinWidth(float v) { skinWidth_ = v; }
    float minMoveDistance() const { return minMoveDistance_; }
    void SetMinMoveDistance(float v) { minMoveDistance_ = v; }

    static void Describe(TypeBuilder<CharacterController>& t);

protected:
    ColliderShape LocalShape(const Vector3& scale) const override;
    bool followsRotation() const override { return false; }

private:
    struct Sweep;
    Vector3 Recover(const Vector3& pos) const;
    bool SweepTo(const Vector3& from, const Vector3& motion, Sweep& hit) const;
    Vector3 MoveOnce(Vector3 pos, const Vector3& motion, bool allowStep, CollisionFlags& flags, bool& steppedOntoSteep) const;

    Vector3 center_ = Vector3::zero();
    float radius_ = 0.5f;
    float height_ = 2.0f;
    float slopeLimit_ = 45.0f;
    float stepOffset_ = 0.3f;
    float skinWidth_ = 0.08f;
    float minMoveDistance_ = 0.001f;

    CollisionFlags flags_ = CollisionFlags::None;
    Vector3 velocity_ = Vector3::zero();
};

}  // namespace sky
