// Joints: spring distances, run-time add and destroy, fixed and character
// joints, and joints missing a body.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/log/Log.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SpringJoint.h"
#include "tests/engine/physics/physics_test_util.h"

namespace sky::physicstest {
namespace {

// Builds small jointed scenes, mostly without gravity, and checks distance, angle or velocity
// after enough steps for the joint to settle. The joint sits on one body and holds it to a
// connected body, or to a world point if there is none. Several tests change the scene while it
// runs, by adding or destroying a joint, a collider or the connected body, and step again so that
// the simulation takes the change in.
class JointTest : public PhysicsFixture {
protected:
    // A ball hanging from the world point (0, 10, 0) on a spring.
    SpringJoint& Hang(Rigidbody& ball, float minDistance, float maxDistance) {
        SpringJoint& j = ball.gameObject().AddComponent<SpringJoint>();
        // Turned off so that the point set next is the one the spring uses.
        j.SetAutoConfigureConnectedAnchor(false);
        j.SetConnectedAnchor(Vector3(0, 10, 0));
        j.SetSpring(500);
        j.SetDamper(50);
        j.SetMinDistance(minDistance);
        j.SetMaxDistance(maxDistance);
        return j;
    }
};

TEST_F(JointTest, SpringHoldsABodyWithinItsDistancesAndIsFreeBetweenThem) {
    // Starts 5 m from the anchor, 3 m past maxDistance; 300 steps, or 6 s, let the swing die out.
    Rigidbody& ball = Body(Ball("ball", Vector3(0, 5, 0), 0.25f));
    SpringJoint& j = Hang(ball, 1.0f, 2.0f);
    Step(300);
    // Hanging: stretched past maxDistance by about m g / k.
    EXPECT_NEAR(j.currentDistance(), 2.0f + 9.81f / 500.0f, 0.02f);
    // The pull runs straight up through the centre, so nothing may push the ball sideways.
    EXPECT_NEAR(ball.transform().position().x, 0.0f, 1e-3f);

    // Inside [min, max] it pulls not at all.
    Physics::SetGravity(Vector3::zero());
    // 1.5 m below the anchor, in the middle of the free range of 1 to 2 m. Gravity is off, so any
    // motion would come from the spring.
    ball.transform().SetPosition(Vector3(0, 8.5f, 0));
    ball.SetVelocity(Vector3::zero());
    Step(20);
    EXPECT_NEAR(j.currentDistance(), 1.5f, 1e-4f);
    EXPECT_NEAR(ball.velocity().magnitude(), 0.0f, 1e-5f);

    // Closer than minDistance it pushes back out.
    ball.transform().SetPosition(Vector3(0, 9.7f, 0));
    // Starts 0.3 m from the anchor, 0.7 m too close. The upper bound shows that the damper takes
    // up the speed of the push; between the limits nothing else would stop the ball.
    Step(100);
    EXPECT_GE(j.currentDistance(), 0.98f);
    EXPECT_LE(j.currentDistance(), 1.1f);
}

TEST_F(JointTest, SpringAddedAndDestroyedAtRunTimeBetweenTwoBodies) {
    Physics::SetGravity(Vector3::zero());
    Rigidbody& drag = Body(Ball("drag", Vector3(0, 0, 0), 0.25f));
    drag.SetIsKinematic(true);
    Rigidbody& hips = Body(Ball("hips", Vector3(0.6f, 0, 0), 0.25f), 8.0f);
    // Lets both bodies enter the simulation first, so the joint is really added to a running
    // world.
    Step();
    SpringJoint& j = hips.gameObject().AddComponent<SpringJoint>();
    j.SetAutoConfigureConnectedAnchor(false);
    j.SetConnectedBody(&drag);
    // With a connected body the anchor is in that body's space, so zero is the centre of drag. The
    // spring starts 0.6 m long, three times its maximum.
    j.SetConnectedAnchor(Vector3::zero());
    j.SetSpring(1000);
    j.SetDamper(100);
    j.SetMinDistance(0.1f);
    j.SetMaxDistance(0.2f);
    for (int i = 0; i < 100; ++i) {
        // 0.01 m a step leads the hips along at 0.5 m/s, so the spring is tested under a moving
        // load.
        drag.MovePosition(drag.position() + Vector3(0, 0.01f, 0));
        Step();
    }
    // The centres come closer than 0.5 m, the sum of the radii, which needs joined bodies not to
    // collide.
    EXPECT_LE(j.currentDistance(), 0.25f);
    EXPECT_GE(j.currentDistance(), 0.09f);
    Destroy(&j);
    // The step takes the joint out before the velocity is sampled; j must not be used after this.
    Step();
    const Vector3 v = hips.velocity();
    Step(10);
    EXPECT_TRUE(hips.velocity() == v);  // free again: nothing pulls
}

TEST_F(JointTest, AKinematicDragBodyWithoutCollidersLeadsItsBodyFarAndCollidesOnceItGainsOne) {
    Physics::SetGravity(Vector3::zero());
    GameObject& dragObject = Object("drag", Vector3::zero());
    // No collider at all: the body must still exist in the simulation for the spring to hold on
    // to.
    Rigidbody& drag = dragObject.AddComponent<Rigidbody>();
    drag.SetIsKinematic(true);
    Rigidbody& hips = Body(Ball("hips", Vector3(0.5f, 0, 0), 0.25f), 8.0f);
    SpringJoint& j = hips.gameObject().AddComponent<SpringJoint>();
    j.SetAutoConfigureConnectedAnchor(false);
    j.SetConnectedBody(&drag);
    j.SetConnectedAnchor(Vector3::zero());
    j.SetSpring(1000);
    j.SetDamper(50);
    j.SetMaxDistance(0.5f);
    Step();
    // Led 30 m away, step by step: the hips follow all the way.
    for (int i = 0; i < 300; ++i) {
        drag.MovePosition(drag.position() + Vector3(0.1f, 0, 0));
        Step();
    }
    // The target has stopped; two more seconds let the hips catch up and come to rest near it.
    Step(100);
    EXPECT_NEAR(drag.transform().position().x, 30.0f, 1e-3f);
    // maxDistance 0.5 plus 0.1 of slack.
    EXPECT_LT(Vector3::Distance(hips.transform().position(), drag.transform().position()), 0.6f);

    // Given a solid box and led 5 m farther, a dynamic ball dropped there lands on it.
    Destroy(&j);
    // The body has been simulated without a shape up to here, so the new collider must reach it
    // and follow its later moves.
    dragObject.AddComponent<BoxCollider>().SetSize(Vector3(2, 0.5f, 2));
    Step();
    // 50 moves of 0.1 m bring the box from x 30 to 35, under the point where the ball is dropped.
    for (int i = 0; i < 50; ++i) {
        drag.MovePosition(drag.position() + Vector3(0.1f, 0, 0));
        Step();
    }
    Physics::SetGravity(Vector3(0, -9.81f, 0));
    Rigidbody& ball = Body(Ball("ball", Vector3(35, 2, 0), 0.25f));
    Step(100);
    // Half the box's height, 0.25, plus the ball's radius, 0.25.
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
}

TEST_F(JointTest, FixedJointCarriesItsBodyAndTheyDoNotCollide) {
    Physics::SetGravity(Vector3::zero());
    Rigidbody& a = Body(Box("a", Vector3(0, 0, 0), Vector3::one()));
    // Two unit boxes 0.8 m apart share 0.2 m. If they collided, they would be driven apart against
    // the joint.
    Rigidbody& b = Body(Box("b", Vector3(0.8f, 0, 0), Vector3::one()));  // overlapping
    b.gameObject().AddComponent<FixedJoint>().SetConnectedBody(&a);
    Step();
    // Pushes only one of the two, off the pair's common centre, so the joint has to pass on both
    // movement and spin.
    a.SetVelocity(Vector3(0, 0, 2));
    Step(25);
    // The pair moves and spins as one body: same distance, same turn.
    EXPECT_NEAR(Vector3::Distance(a.transform().position(), b.transform().position()), 0.8f, 0.01f);
    EXPECT_NEAR(Quaternion::Angle(a.transform().rotation(), b.transform().rotation()), 0.0f, 0.5f);
    // Without this the equal rotations above would also hold for a pair that never turned.
    EXPECT_GT(Quaternion::Angle(a.transform().rotation(), Quaternion::identity()), 5.0f);
    // The masses are equal, so the sum of the velocities keeps the 2 m/s given to a alone.
    EXPECT_NEAR((a.velocity() + b.velocity()).z, 2.0f, 1e-3f);  // momentum kept
}

TEST_F(JointTest, CharacterJointLimitsTwistToItsRange) {
    Physics::SetGravity(Vector3::zero());
    Rigidbody& upper = Body(Box("upper", Vector3(0, 0, 0), Vector3(1, 0.2f, 0.2f)));
    upper.SetIsKinematic(true);
    Rigidbody& lower = Body(Box("lower", Vector3(1, 0, 0), Vector3(1, 0.2f, 0.2f)));
    // No drag, so that only the joint's limit can stop the twist.
    lower.SetAngularDrag(0);
    CharacterJoint& j = lower.gameObject().AddComponent<CharacterJoint>();
    j.SetConnectedBody(&upper);
    // Local -0.5 on a box centred at x 1 is world x 0.5, the end of the upper box.
    j.SetAnchor(Vector3(-0.5f, 0, 0));
    j.SetAxis(Vector3::right());
    j.SetLowTwistLimit(-10);
    j.SetHighTwistLimit(30);
    Step();
    // 6 rad/s is about 344 degrees a second, so a free body would pass 30 degrees within about
    // five steps.
    lower.SetAngularVelocity(Vector3(6, 0, 0));  // twist about the joint axis
    float most = 0;
    for (int i = 0; i < 50; ++i) {
        Step();
        float angle;
        Vector3 axis;
        lower.transform().rotation().ToAngleAxis(angle, axis);
        // An angle about -x is the same turn as its negative about +x. With the wrap below, 350
        // degrees becomes -10, so a swing back is not taken for a large twist.
        if (axis.x < 0) angle = -angle;
        if (angle > 180) angle -= 360;
        most = std::max(most, angle);
    }
    // Proves that the limit was approached; the upper bound leaves 6 degrees for overshoot past
    // 30.
    EXPECT_GT(most, 20.0f);
    EXPECT_LT(most, 36.0f);
    // The anchor stays put.
    EXPECT_NEAR(lower.transform().TransformPoint(Vector3(-0.5f, 0, 0)).magnitude(), 0.5f, 0.03f);
}

TEST_F(JointTest, AJointWithoutItsBodyOrWithADestroyedConnectionHoldsNothing) {
    // Must exist before the step that logs the warning.
    LogCapture log;
    GameObject& loose = Object("loose", Vector3::zero());
    loose.AddComponent<SpringJoint>();
    Step();
    EXPECT_TRUE(log.Contains("loose: joint without a Rigidbody"));

    Rigidbody& ball = Body(Ball("ball", Vector3(0, 5, 0), 0.25f));
    Rigidbody& anchor = Body(Ball("anchor", Vector3(0, 10, 0), 0.25f));
    anchor.SetIsKinematic(true);
    SpringJoint& j = ball.gameObject().AddComponent<SpringJoint>();
    j.SetConnectedBody(&anchor);
    j.SetSpring(1000);
    Step(5);
    DestroyImmediate(&anchor.gameObject());
    // Taken after the anchor is gone, so the fall measured owes nothing to the time when the
    // spring still held.
    const float y = ball.transform().position().y;
    Step(10);
    EXPECT_LT(ball.transform().position().y, y);  // falls freely
    // The joint outlives its connection and reads it as null; the local reference anchor is dead
    // by now.
    EXPECT_TRUE(j.connectedBody() == nullptr);
}

}  // namespace
}  // namespace sky::physicstest
