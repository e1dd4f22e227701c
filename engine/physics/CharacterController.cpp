/*
 * Moves an upright capsule through the physics world by sweeps and writes the result back to the
 * transform. Move brings the physics world up to date, lets Recover undo overlaps, then has
 * MoveOnce run its up, side and down passes, each built on SweepTo. Positions passed between these
 * helpers are capsule centres, not transform positions. The flags stored by one Move decide
 * through isGrounded whether the next may step up.
 */
#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/detail/SimState.h"

namespace sky {

using detail::ToBt;

// The front hit of one sweep. SweepTo fills it only when it returns true.
struct CharacterController::Sweep {
    float distance = 0;
    Vector3 point;
    Vector3 normal;
};

namespace {
constexpr int kSlideIterations = 4;
constexpr int kRecoverIterations = 4;
// Slack for two different tests in MoveOnce: degrees in the slope check, world units in the step
// height check.
constexpr float kSlopeTolerance = 1e-3f;
}  // namespace

void CharacterController::SetCenter(const Vector3& c) {
    center_ = c;
    ShapeChanged();
}

void CharacterController::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

void CharacterController::SetHeight(float h) {
    height_ = h;
    ShapeChanged();
}

ColliderShape CharacterController::LocalShape(const Vector3& scale) const {
    ColliderShape s;
    s.type = ColliderShape::Type::Capsule;
    s.axis = 1;
    s.center = Vector3::Scale(scale, center_);
    // The capsule stands along Y, so only the X and Z scales widen it. Scale (1, 1, 3) turns the
    // default radius 0.5 into 1.5, and the height then rises from 2 to 3 to hold both caps.
    s.radius = std::fabs(radius_) * std::max(std::fabs(scale.x), std::fabs(scale.z));
    s.height = std::max(std::fabs(height_ * scale.y), 2.0f * s.radius);
    return s;
}

// Pushes the capsule at `pos` out of static and kinematic colliders it overlaps.
Vector3 CharacterController::Recover(const Vector3& pos) const {
    PhysicsSystem& sys = *system_;
    const PhysicsSystem::QueryFilter f = sys.SolidFilterFor(*this);
    btCollisionObject probe;
    probe.setCollisionShape(sim_->store->shape.get());
    Vector3 p = pos;
    std::vector<PhysicsSystem::Penetration> found;
    // Pushing out of one collider can press into another, so overlaps are collected afresh after
    // each push. After the last pass the position is returned even if some overlap remains.
    for (int i = 0; i < kRecoverIterations; ++i) {
        probe.setWorldTransform(ToBt(p, Quaternion::identity()));
        found.clear();
        sys.CollectPenetrations(probe, f, found);
        if (found.empty()) break;
        Vector3 push = Vector3::zero();
        // The small extra distance carries the capsule just past touching. Pushes add up, so two
        // contacts sharing a normal move it by the sum of their depths.
        for (const auto& pen : found) push += pen.normal * (pen.depth + 1e-4f);
        p += push;
    }
    return p;
}

bool CharacterController::SweepTo(const Vector3& from, const Vector3& motion, Sweep& hit) const {
    const float len = motion.magnitude();
    // Also guards the division by len below.
    if (len <= 0) return false;
    PhysicsSystem& sys = *system_;
    const PhysicsSystem::QueryFilter f = sys.SolidFilterFor(*this);
    std::vector<PhysicsSystem::ShapeHit> hits;
    const auto& shape = static_cast<const btConvexShape&>(*sim_->store->shape);
    // Looks skinWidth_ beyond the motion, so a surface just past its end is reported too.
    // hit.distance can therefore exceed the motion's length, and callers subtract the skin and
    // clamp.
    sys.CastShape(shape, ToBt(from, Quaternion::identity()), motion / len, len + skinWidth_, f, true, hits);
    if (hits.empty()) return false;
    hit.distance = hits.front().distance;
    hit.point = hits.front().point;
    hit.normal = hits.front().normal;
    return true;
}

// One collide-and-slide move of the capsule centre from `pos`.
Vector3 CharacterController::MoveOnce(Vector3 pos, const Vector3& motion, bool allowStep, CollisionFlags& flags,
                                      bool& steppedOntoSteep) const {
    const ColliderShape shape = GetWorldShape();
    // Lowest point of the capsule before any pass moves it. Step heights are measured from here,
    // not from the raised position.
    const float bottom = pos.y - shape.capsuleHalfSegment() - shape.radius;
    const Vector3 up = Vector3::up();
    const float vertical = motion.y;
    const Vector3 horizontal(motion.x, 0, motion.z);
    const bool sideways = horizontal.sqrMagnitude() > 1e-12f;
    const float step = allowStep && sideways ? std::max(0.0f, stepOffset_) : 0.0f;
    const float skin = std::max(0.0f, skinWidth_);
    auto walkable = [&](const Vector3& n) { return Vector3::Angle(n, up) <= slopeLimit_ + kSlopeTolerance; };

    // Up: the rising part of the motion, then the step.
    float climbed = 0;
    const float upDistance = std::max(vertical, 0.0f) + step;
    if (upDistance > 0) {
        Sweep h;
        float moved = upDistance;
        if (SweepTo(pos, up * upDistance, h)) {
            moved = std::clamp(h.distance - skin, 0.0f, upDistance);
            // Above is set only when the requested rise itself is cut short. With a rise of 0.2
            // and a step of 0.3, moving 0.35 sets no flag and leaves climbed at 0.15.
            if (vertical > 0 && moved < vertical) flags |= CollisionFlags::Above;
        }
        pos += up * moved;
        climbed = std::max(0.0f, moved - std::max(vertical, 0.0f));
    }

    // Sides: slide along what is met.
    if (sideways) {
        Vector3 remaining = horizontal;
        for (int i = 0; i < kSlideIterations && remaining.sqrMagnitude() > 1e-10f; ++i) {
            Sweep h;
            if (!SweepTo(pos, remaining, h)) {
                pos += remaining;
                break;
            }
            const float len = remaining.magnitude();
            const Vector3 dir = remaining / len;
            // For a motion of 1, a hit at 0.58 and a skin of 0.08, the capsule advances 0.5 and
            // 0.5 is left to slide. A hit nearer than the skin gives 0, never a move backwards.
            const float moved = std::clamp(h.distance - skin, 0.0f, len);
            pos += dir * moved;
            remaining = dir * (len - moved);
            Vector3 n = h.normal;
            const bool climbable = walkable(n) && h.point.y - bottom <= stepOffset_ + kSlopeTolerance;
            if (!climbable) {
                flags |= CollisionFlags::Sides;
                // Flattening the normal keeps a slide along a wall from gaining or losing height.
                // A nearly vertical normal leaves no horizontal direction to slide along, so the
                // pass ends.
                n.y = 0;
                if (n.sqrMagnitude() < 1e-8f) break;
                n = n.normalized();
            }
            // Removes the part of the motion that runs into the surface. A climbable slope keeps
            // its full normal, so what remains can point uphill.
            remaining -= n * Vector3::Dot(remaining, n);
            // Ends the slide once it no longer makes headway in the requested direction, as in a
            // corner that would send it back.
            if (Vector3::Dot(remaining, horizontal) <= 0) break;
        }
    }

    // Down: the falling part of the motion, plus the step taken.
    const float downDistance = std::max(-vertical, 0.0f) + climbed;
    // Takes back the height gained by stepping. With no downward motion and nothing climbed this
    // pass is skipped, and Below stays unset.
    if (downDistance > 0) {
        Sweep h;
        if (SweepTo(pos, -up * downDistance, h)) {
            const float moved = std::clamp(h.distance - skin, 0.0f, downDistance);
            pos -= up * moved;
            if (walkable(h.normal)) {
                flags |= CollisionFlags::Below;
            } else {
                flags |= CollisionFlags::Sides;
                if (climbed > 0) steppedOntoSteep = true;
            }
        } else {
            pos -= up * downDistance;
        }
    }
    return pos;
}

CollisionFlags CharacterController::Move(const Vector3& motion) {
    if (!isActiveAndEnabled() || !system_ || !sim_) return CollisionFlags::None;
    system_->SyncTransforms();
    system_->FlushAabbs();
    // sim_ is tested again after the sync calls and before its mode is read.
    if (!sim_ || sim_->mode != detail::ColliderSim::Mode::Standalone) return CollisionFlags::None;
    const Vector3 start = GetWorldShape().center;
    Vector3 pos = Recover(start);
    CollisionFlags flags = CollisionFlags::None;
    // A shorter motion still applies Recover's push, but leaves flags_ and so isGrounded as they
    // were.
    if (motion.magnitude() >= minMoveDistance_) {
        bool steep = false;
        Vector3 moved = MoveOnce(pos, motion, isGrounded(), flags, steep);
        if (steep) {
            // The step landed on a slope too steep to stand on: go without it.
            flags = CollisionFlags::None;
            steep = false;
            // Starts again from the recovered position with cleared flags. Without a step climbed
            // stays 0, so this run cannot report a steep landing.
            moved = MoveOnce(pos, motion, false, flags, steep);
        }
        pos = moved;
        flags_ = flags;
    }
    const float dt = world().time().deltaTime;
    // Measured from before Recover, so the push out of overlaps counts as velocity. A zero delta
    // time gives zero.
    velocity_ = dt > 0 ? (pos - start) / dt : Vector3::zero();
    if (!(pos == start)) {
        Transform& t = transform();
        // pos is the capsule centre, so the transform is moved by the difference, which preserves
        // the offset between the two.
        t.SetPosition(t.position() + (pos - start));
        sim_->object->setWorldTransform(ToBt(pos, Quaternion::identity()));
        system_->bullet_->world.updateSingleAabb(sim_->object.get());
        // Read after SetPosition, so the stored version belongs to the pose just given to the
        // collision object.
        sim_->version = t.version();
    }
    return flags;
}

void CharacterController::Describe(TypeBuilder<CharacterController>& t) {
    t.Base<Collider>();
    t.Field("center", &CharacterController::center_);
    t.Field("radius", &CharacterController::radius_);
    t.Field("height", &CharacterController::height_);
    t.Field("slopeLimit", &CharacterController::slopeLimit_);
    t.Field("stepOffset", &CharacterController::stepOffset_);
    t.Field("skinWidth", &CharacterController::skinWidth_);
    t.Field("minMoveDistance", &CharacterController::minMoveDistance_);
}

}  // namespace sky
