// Rigidbody: integration and write-back, code moves, forces in every mode,
// explosion falloff, waking, constraints, drag, compound shapes and scale.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/physics_test_util.h"

namespace sky::physicstest {
namespace {

// Runs each behaviour on a small scene built with the inherited helpers, advances it with Step,
// then compares the transform and velocity with values worked out by hand. The expected numbers
// rest on a fixed step of 0.02 s and, where it is in play, gravity of 9.81 downwards. Tests that
// need pure motion set gravity to zero first, so a single force, move or drag explains the whole
// result. Tests that loop over a table destroy their objects at the end of each pass, so one case
// cannot touch the next.
class RigidbodyTest : public PhysicsFixture {};

TEST_F(RigidbodyTest, FallsByTheFixedStepAndRestsOnTheGround) {
    Ground();
    Rigidbody& rb = Body(Ball("ball", Vector3(0, 5, 0), 0.5f));
    Step(10);
    // Semi-implicit Euler: y_n = y0 - g dt^2 n (n + 1) / 2, v_n = -g dt n.
    EXPECT_NEAR(rb.transform().position().y, 5.0f - 9.81f * 0.0004f * 55.0f, 1e-4f);
    // With dt 0.02 and n 10 the drop is 9.81 * 0.0004 * 55 = 0.2158 and the speed 1.962. Moving
    // the position before updating the velocity would give a factor of 45 in place of 55, a drop
    // of 0.1766, far outside the tolerance.
    EXPECT_NEAR(rb.velocity().y, -9.81f * 0.2f, 1e-4f);
    // The fall of 4.5 units takes about 0.96 s; 200 steps are 4 s, which leaves time to settle.
    // The resting height is the ball's radius.
    Step(200);
    EXPECT_NEAR(rb.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(rb.velocity().magnitude(), 0.0f, 0.05f);
}

TEST_F(RigidbodyTest, TransformMovedByCodeTeleportsTheBodyAndKeepsItsVelocity) {
    Physics::SetGravity(Vector3::zero());
    Rigidbody& rb = Body(Ball("ball", Vector3(0, 0, 0), 0.5f));
    rb.SetVelocity(Vector3(1, 0, 0));
    Step();
    // The first step has already carried x to 0.02. This write puts it back to 0, so the next step
    // ends at 0.02 again and not at 0.04. If the jump were turned into motion, the 10 units in one
    // step would show up as a velocity of 500.
    rb.transform().SetPosition(Vector3(0, 10, 0));
    Step();
    EXPECT_NEAR(rb.transform().position().x, 0.02f, 1e-5f);
    EXPECT_NEAR(rb.transform().position().y, 10.0f, 1e-5f);
    EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-5f);
}

TEST_F(RigidbodyTest, KinematicMovePositionPushesWhileATransformMoveOnlyTeleports) {
    Ground();
    Rigidbody& crate = Body(Box("crate", Vector3(0, 0.5f, 0), Vector3::one()));
    // Box takes full sizes, so the pusher's right face starts at -1.1 and the crate's left face at
    // -0.5, a gap of 0.6. The 25 moves of 0.04 add up to 1.0, which carries the face to -0.1, or
    // 0.4 past where the crate began. The crate therefore has to give way by more than the 0.3
    // asked for below.
    Rigidbody& pusher = Body(Box("pusher", Vector3(-1.6f, 0.5f, 0), Vector3::one()));
    pusher.SetIsKinematic(true);
    // Lets the crate settle first, so that movement measured from the rest position comes from the
    // push.
    Step(30);
    const float rest = crate.transform().position().x;
    for (int i = 0; i < 25; ++i) {
        // The target is renewed before each step from the position the last step reached. The
        // kinematic body's velocity follows from the distance: 0.04 / 0.02 = 2.
        pusher.MovePosition(pusher.position() + Vector3(0.04f, 0, 0));
        Step();
    }
    EXPECT_NEAR(pusher.transform().position().x, -0.6f, 1e-4f);  // written back after each step
    EXPECT_GT(crate.transform().position().x, rest + 0.3f);
    EXPECT_NEAR(pusher.velocity().x, 2.0f, 1e-3f);

    // A jump from -0.6 to -5 would read as -220 units per second if it were treated like
    // MovePosition. The velocity of 0 shows that the jump carries no speed, and so nothing that
    // could be passed on to bodies it touches.
    pusher.transform().SetPosition(Vector3(-5, 0.5f, 0));
    Step();
    EXPECT_NEAR(pusher.velocity().x, 0.0f, 1e-5f);
}

TEST_F(RigidbodyTest, KinematicMoveRotationTurnsThroughTheStep) {
    Physics::SetGravity(Vector3::zero());
    Rigidbody& door = Body(Box("door", Vector3::zero(), Vector3(2, 2, 0.1f)));
    door.SetIsKinematic(true);
    Step();
    // Ten degrees are 0.1745 rad; covered in one step of 0.02 s, they give the angular velocity of
    // about 8.73 rad/s expected below.
    door.MoveRotation(Quaternion::Euler(0, 10, 0));
    EXPECT_TRUE(door.transform().rotation() == Quaternion::identity());  // not before the step
    Step();
    EXPECT_NEAR(Quaternion::Angle(door.transform().rotation(), Quaternion::Euler(0, 10, 0)), 0.0f, 1e-3f);
    EXPECT_NEAR(door.angularVelocity().y, 10.0f * Mathf::Deg2Rad / 0.02f, 1e-2f);
}

TEST_F(RigidbodyTest, ContinuousDetectionStopsAFastBodyThatDiscreteLetsThrough) {
    Physics::SetGravity(Vector3::zero());
    // At 300 units per second the ball covers 6 units in a step. It goes from x 0 to x 6 while the
    // wall fills only 4.95 to 5.05, so it overlaps the wall at neither end of the step. Just a
    // sweep along the path can find the hit.
    const struct {
        CollisionDetectionMode mode;
        bool stopped;
    } cases[] = {{CollisionDetectionMode::Discrete, false}, {CollisionDetectionMode::Continuous, true}};
    for (const auto& c : cases) {
        BoxCollider& wall = Box("wall", Vector3(5, 0, 0), Vector3(0.1f, 4, 4));
        Rigidbody& shot = Body(Ball("shot", Vector3(0, 0, 0), 0.1f));
        shot.SetCollisionDetectionMode(c.mode);
        shot.SetVelocity(Vector3(300, 0, 0));
        Step(3);
        EXPECT_EQ(shot.transform().position().x < 5, c.stopped) << EnumName(c.mode);
        // Both objects go at once, not at some later point, since the next pass puts a new wall
        // and shot in the same places.
        DestroyImmediate(&wall.gameObject());
        DestroyImmediate(&shot.gameObject());
    }
}

// The mode decides two things: whether the vector is divided by the mass and whether it is
// multiplied by the step time. Force does both, Acceleration only the time, Impulse only the mass,
// VelocityChange neither.
struct ForceCase {
    ForceMode mode;
    float expectedVelocity;  // after one step, mass 2, vector (1, 0, 0)
};

TEST_F(RigidbodyTest, ForceModesChangeVelocityAsDocumented) {
    Physics::SetGravity(Vector3::zero());
    const ForceCase cases[] = {
        {ForceMode::Force, 1.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 1.0f * 0.02f},
        {ForceMode::Impulse, 1.0f / 2.0f},
        {ForceMode::VelocityChange, 1.0f},
    };
    for (const ForceCase& c : cases) {
        // A mass other than 1 is needed to tell the modes apart: with mass 1, Force would equal
        // Acceleration and Impulse would equal VelocityChange.
        Rigidbody& rb = Body(Ball("ball", Vector3(0, 0, 0), 0.5f), 2.0f);
        rb.AddForce(Vector3(1, 0, 0), c.mode);
        Step();
        EXPECT_NEAR(rb.velocity().x, c.expectedVelocity, 1e-6f) << EnumName(c.mode);
        // The new velocity already moves the body in the same step, so an impulse giving 0.5
        // shifts it by 0.5 * 0.02 = 0.01.
        EXPECT_NEAR(rb.transform().position().x, c.expectedVelocity * 0.02f, 1e-6f) << EnumName(c.mode);
        DestroyImmediate(&rb.gameObject());
    }
}

TEST_F(RigidbodyTest, TorqueModesAndForceAtPositionSpinTheBody) {
    Physics::SetGravity(Vector3::zero());
    Rigidbody& rb = Body(Ball("ball", Vector3(0, 0, 0), 0.5f));  // inertia 0.4 m r^2 = 0.1
    // The spin is carried through four steps and checked after each, so damping between them would
    // spoil the running totals.
    rb.SetAngularDrag(0);
    rb.AddTorque(Vector3(0, 1, 0), ForceMode::VelocityChange);
    Step();
    EXPECT_NEAR(rb.angularVelocity().y, 1.0f, 1e-5f);
    // An angular impulse is divided by the inertia: 0.1 / 0.1 adds 1 rad/s to the 1 already there.
    // The acceleration that follows is multiplied by the step instead, 50 * 0.02, and adds 1 more.
    rb.AddTorque(Vector3(0, 0.1f, 0), ForceMode::Impulse);
    Step();
    EXPECT_NEAR(rb.angularVelocity().y, 2.0f, 1e-4f);
    rb.AddTorque(Vector3(0, 50, 0), ForceMode::Acceleration);
    Step();
    EXPECT_NEAR(rb.angularVelocity().y, 3.0f, 1e-4f);
    // An impulse off the centre pushes and turns.
    rb.AddForceAtPosition(Vector3(0, 0, 1), Vector3(0.5f, 0, 0), ForceMode::Impulse);
    // The ball has only spun in place so far, so the push point is still 0.5 from its centre. The
    // whole impulse goes into linear velocity as well; turning takes nothing away from it.
    Step();
    EXPECT_NEAR(rb.velocity().z, 1.0f, 1e-5f);
    EXPECT_NEAR(rb.angularVelocity().y, 3.0f - 5.0f, 1e-3f);  // r x F = (0.5,0,0) x (0,0,1) = (0,-0.5,0); / 0.1
}

// The expected change is 100 * (1 - distance / radius) along the line from the explosion point to
// the body. The distance runs to the body's centre, not its surface: at 9.9 the result is 1, where
// the near side of the ball, at 9.4, would give 6.
struct ExplosionCase {
    const char* what;
    Vector3 body;
    float radius;
    float upwards;
    Vector3 expected;  // velocity change of a 1 kg body from an impulse of 100
};

TEST_F(RigidbodyTest, ExplosionForceFallsOffLinearlyAndLiftsWithTheUpwardsModifier) {
    Physics::SetGravity(Vector3::zero());
    // The upwards value of 5 lowers the explosion point to (0, -5, 0). From there the body at (5,
    // 0, 0) lies sqrt(50) = 7.07 away on a 45 degree slope, so the push is 29.3, about 20.7 on
    // each axis.
    const float s = std::sqrt(0.5f);
    const ExplosionCase cases[] = {
        {"at a quarter of the radius", Vector3(2.5f, 0, 0), 10, 0, Vector3(75, 0, 0)},
        {"at half the radius", Vector3(0, 0, -5), 10, 0, Vector3(0, 0, -50)},
        {"just inside", Vector3(9.9f, 0, 0), 10, 0, Vector3(1, 0, 0)},
        {"at the radius", Vector3(10, 0, 0), 10, 0, Vector3::zero()},
        {"beyond the radius", Vector3(0, 12, 0), 10, 0, Vector3::zero()},
        {"lowered point", Vector3(5, 0, 0), 10, 5, Vector3(s, s, 0) * (100.0f * (1.0f - std::sqrt(50.0f) / 10.0f))},
        {"radius 0: no falloff", Vector3(50, 0, 0), 0, 0, Vector3(100, 0, 0)},
    };
    for (const ExplosionCase& c : cases) {
        Rigidbody& rb = Body(Ball("ball", c.body, 0.5f));
        rb.AddExplosionForce(100, Vector3::zero(), c.radius, c.upwards, ForceMode::Impulse);
        // Read without a step in between: the impulse has to show in the velocity straight away.
        const Vector3 v = rb.velocity();
        EXPECT_NEAR(v.x, c.expected.x, 1e-3f) << c.what;
        EXPECT_NEAR(v.y, c.expected.y, 1e-3f) << c.what;
        EXPECT_NEAR(v.z, c.expected.z, 1e-3f) << c.what;
        DestroyImmediate(&rb.gameObject());
    }
}

TEST_F(RigidbodyTest, SleepingBodiesWakeOnEveryKindOfForce) {
    Ground();
    Rigidbody& rb = Body(Box("crate", Vector3(0, 0.5f, 0), Vector3::one()));
    // The lambdas capture nothing, so they convert to plain function pointers. The amounts are
    // tiny on purpose: waking must not depend on how strong the push is.
    struct Poke {
        const char* what;
        void (*poke)(Rigidbody&);
    };
    const Poke pokes[] = {
        {"AddForce", [](Rigidbody& r) { r.AddForce(Vector3(0, 0.01f, 0)); }},
        {"AddTorque", [](Rigidbody& r) { r.AddTorque(Vector3(0, 0.01f, 0)); }},
        {"AddForceAtPosition", [](Rigidbody& r) { r.AddForceAtPosition(Vector3(0, 0.01f, 0), r.position()); }},
        {"AddExplosionForce", [](Rigidbody& r) { r.AddExplosionForce(0.01f, r.position() + Vector3(0, -1, 0), 5); }},
        {"SetVelocity", [](Rigidbody& r) { r.SetVelocity(Vector3(0, 0.01f, 0)); }},
    };
    Step();
    for (const Poke& p : pokes) {
        rb.Sleep();
        // A step with gravity and ground contact must leave the body asleep; otherwise the check
        // after the poke would prove nothing.
        Step();
        ASSERT_TRUE(rb.IsSleeping()) << p.what;
        p.poke(rb);
        // No step runs after the poke, so the call itself has to wake the body.
        EXPECT_FALSE(rb.IsSleeping()) << p.what;
    }
    // Left alone, the body falls asleep by itself.
    for (int i = 0; i < 300 && !rb.IsSleeping(); ++i) Step();
    EXPECT_TRUE(rb.IsSleeping());
}

TEST_F(RigidbodyTest, ConstraintsFreezeWorldAxes) {
    Physics::SetGravity(Vector3::zero());
    Rigidbody& rb = Body(Ball("ball", Vector3::zero(), 0.5f));
    // The flags combine with a bitwise or. The body is then pushed and twisted on free and frozen
    // axes alike: y moves 1 * 5 * 0.02 = 0.1, while x and the rotation stay put.
    rb.SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation);
    rb.AddForce(Vector3(1, 1, 0), ForceMode::VelocityChange);
    rb.AddTorque(Vector3(1, 1, 1), ForceMode::VelocityChange);
    Step(5);
    EXPECT_FLOAT_EQ(rb.transform().position().x, 0.0f);
    EXPECT_NEAR(rb.transform().position().y, 0.1f, 1e-5f);
    EXPECT_TRUE(rb.transform().rotation() == Quaternion::identity());
}

TEST_F(RigidbodyTest, DragDividesVelocityEachStep) {
    Physics::SetGravity(Vector3::zero());
    Rigidbody& rb = Body(Ball("ball", Vector3::zero(), 0.5f));
    rb.SetDrag(1.0f);
    rb.SetVelocity(Vector3(10, 0, 0));
    // Each step divides by 1 + drag * dt = 1.02, giving 9.057 after five. Exponential decay would
    // give 9.048, which the tolerance is tight enough to reject.
    Step(5);
    EXPECT_NEAR(rb.velocity().x, 10.0f / std::pow(1.02f, 5.0f), 1e-3f);
}

TEST_F(RigidbodyTest, ChildCollidersMakeOneBodyWithItsCentreOfMassBetweenThem) {
    Ground();
    GameObject& dumbbell = Object("dumbbell", Vector3(0, 2, 0));
    Rigidbody& rb = dumbbell.AddComponent<Rigidbody>();
    // Child positions are given in world space. The two boxes have the same size and so the same
    // weight, which puts the centre of mass at (-1 + 2) / 2 = 0.5, off the parent's origin.
    Box("left", Vector3(-1, 2, 0), Vector3::one(), &dumbbell.transform());
    Box("right", Vector3(2, 2, 0), Vector3(1, 1, 1), &dumbbell.transform());
    Step();
    EXPECT_NEAR(rb.centerOfMass().x, 0.5f, 1e-5f);
    Step(150);
    // Both ends stand on the ground: the body rests level.
    EXPECT_NEAR(dumbbell.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(Quaternion::Angle(dumbbell.transform().rotation(), Quaternion::identity()), 0.0f, 1.0f);
    // The value is local to the body. With the parent level and near x 0, local 2 is also world 2,
    // so the old 0.5 and the new value are easy to tell apart.
    rb.SetCenterOfMass(Vector3(2, 0, 0));
    EXPECT_NEAR(rb.worldCenterOfMass().x, 0.5f, 1e-3f);  // applied at the next step
    Step();
    EXPECT_NEAR(rb.worldCenterOfMass().x, 2.0f, 1e-3f);
}

TEST_F(RigidbodyTest, CollidersFollowRunTimeScale) {
    Ground();
    SphereCollider& ball = Ball("ball", Vector3(0, 3, 0), 0.5f);
    Body(ball);
    Step(100);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
    // Doubling the scale makes the radius 1 while the centre is still at 0.5, so the ball suddenly
    // reaches half a unit into the ground. The simulation has to notice the new size and lift the
    // ball to 1.
    ball.transform().SetLocalScale(Vector3(2, 2, 2));
    Step(100);
    EXPECT_NEAR(ball.transform().position().y, 1.0f, 0.02f);
    EXPECT_NEAR(ball.bounds().extents.x, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace sky::physicstest
