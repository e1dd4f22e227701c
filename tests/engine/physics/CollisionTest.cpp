// Collisions: enter / stay / exit with contacts and impact velocity, what a
// Collision names, and the layer matrix.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/physics_test_util.h"

namespace sky::physicstest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// Drops or places bodies in a stepped world and checks what the collision callbacks hear.
// ContactLog components write one text line per callback into a list shared by all of them, and
// also keep the Collision objects they got. A test therefore builds its scene, steps, reads both
// records, and clears the shared list before the next phase. The layer tests use body positions as
// well, since a pair that is ignored must pass through and stay silent.
class CollisionTest : public PhysicsFixture {
protected:
    // The line list is static and outlives a fixture, so lines from an earlier test would
    // otherwise show up here.
    CollisionTest() { ContactLog::Lines().clear(); }
};

// Follows one pair through its whole life and checks both sides of it, since each side gets its
// own Collision with the normal and the velocity turned round.
TEST_F(CollisionTest, ABallLandingReportsEnterWithContactsThenStayThenExit) {
    BoxCollider& ground = Ground();
    ContactLog& groundLog = ground.gameObject().AddComponent<ContactLog>();
    SphereCollider& ball = Ball("ball", Vector3(0, 2.0f, 0), 0.5f);
    Rigidbody& rb = Body(ball);
    ContactLog& ballLog = ball.gameObject().AddComponent<ContactLog>();
    // Stops at the first contact, so the log holds the enters and no stay yet. The 1.5 m fall
    // takes about 0.55 s, some 28 steps of 0.02 s; 60 is only a bound for the case where nothing
    // arrives.
    for (int i = 0; i < 60 && ballLog.collisions.empty(); ++i) Step();
    // Unordered, because which side is told first is not part of what is tested.
    ASSERT_THAT(ContactLog::Lines(), UnorderedElementsAre("ground:CollisionEnter:ball", "ball:CollisionEnter:ground"));

    // The ball's side: the ground, no body; contacts under the ball, normal up;
    // the ground comes up at the ball at the impact speed.
    const Collision& hit = ballLog.collisions.front();
    EXPECT_EQ(hit.collider(), &ground);
    // The ground has no Rigidbody, so gameObject and transform fall back to the collider's own
    // object.
    EXPECT_EQ(hit.rigidbody(), nullptr);
    EXPECT_EQ(hit.gameObject(), &ground.gameObject());
    EXPECT_EQ(hit.transform(), &ground.transform());
    ASSERT_GE(hit.contactCount(), 1);
    EXPECT_NEAR(hit.GetContact(0).point.y, 0.0f, 0.05f);
    EXPECT_NEAR(hit.GetContact(0).normal.y, 1.0f, 1e-3f);
    // The ball's lowest point starts at 2.0 - 0.5 = 1.5 m, so v = sqrt(2 * 9.81 * 1.5), about 5.42
    // m/s.
    const float impact = std::sqrt(2.0f * 9.81f * 1.5f);
    EXPECT_LT(hit.GetContact(0).separation, impact * 0.02f);  // at most one step's approach apart
    // Positive although the ball moves down: the value is the other side's velocity minus one's
    // own, here 0 - (-5.42).
    EXPECT_NEAR(hit.relativeVelocity().y, impact, 0.3f);
    EXPECT_GT(hit.impulse().y, 0.0f);

    // The ground's side: mirrored, and names the ball's body.
    const Collision& seen = groundLog.collisions.front();
    EXPECT_EQ(seen.collider(), &ball);
    EXPECT_EQ(seen.rigidbody(), &rb);
    EXPECT_NEAR(seen.GetContact(0).normal.y, -1.0f, 1e-3f);
    EXPECT_NEAR(seen.relativeVelocity().y, -hit.relativeVelocity().y, 1e-5f);

    // Dropping the enter lines leaves the stays alone to count: 3 steps times 2 listening sides is
    // 6.
    ContactLog::Lines().clear();
    Step(3);
    EXPECT_EQ(LogWith("CollisionStay").size(), 6u);
    ContactLog::Lines().clear();
    // Moved by its transform, with no physical separation; the next step must still notice that
    // the pair has parted.
    rb.transform().SetPosition(Vector3(0, 5, 0));
    Step();
    EXPECT_THAT(ContactLog::Lines(), UnorderedElementsAre("ground:CollisionExit:ball", "ball:CollisionExit:ground"));
    EXPECT_EQ(ballLog.collisions.back().contactCount(), 0);
}

// A body with two child colliders. The object that carries the Rigidbody gets the callback, while
// the other side can still tell which collider was touched.
TEST_F(CollisionTest, AChildColliderNamesItselfAndItsBodysObject) {
    Ground().gameObject().AddComponent<ContactLog>();
    GameObject& cart = Object("cart", Vector3(0, 1, 0));
    Rigidbody& rb = cart.AddComponent<Rigidbody>();
    cart.AddComponent<ContactLog>();
    // Positions are in world space even with a parent. The wheel spans y 0 to 0.6 and so touches
    // the ground from the start.
    BoxCollider& wheel = Box("wheel", Vector3(0, 0.3f, 0), Vector3(0.6f, 0.6f, 0.6f), &cart.transform());
    // Belongs to the same body but stays 1.4 m up, so it must not add an enter of its own.
    Box("roof", Vector3(0, 1.5f, 0), Vector3(0.6f, 0.2f, 0.6f), &cart.transform());
    Step(60);
    // Filtered to enters, since 60 steps also log many stays. The ground's line names the wheel,
    // yet Collision::gameObject below is the cart.
    ASSERT_THAT(LogWith("Enter"), UnorderedElementsAre("ground:CollisionEnter:wheel", "cart:CollisionEnter:ground"));
    const auto& groundLog = *GameObject::Find("ground")->GetComponent<ContactLog>();
    const Collision& c = groundLog.collisions.front();
    EXPECT_EQ(c.collider(), &wheel);
    EXPECT_EQ(c.rigidbody(), &rb);
    EXPECT_EQ(c.gameObject(), &cart);
}

TEST_F(CollisionTest, KinematicBodiesAndStaticCollidersDoNotCollide) {
    Ground().gameObject().AddComponent<ContactLog>();
    // Spans y -0.25 to 0.25 and so cuts into the ground's top at 0. The silence below comes from
    // the pair's kind and not from a gap.
    Rigidbody& slab = Body(Box("slab", Vector3(0, 0, 0), Vector3(2, 0.5f, 2)));
    slab.SetIsKinematic(true);
    slab.gameObject().AddComponent<ContactLog>();
    Step(3);
    EXPECT_THAT(ContactLog::Lines(), IsEmpty());
    // Made dynamic it does.
    slab.SetIsKinematic(false);
    // The slab already overlaps the ground, so no movement is needed for the enter. The filter
    // drops the stay lines of the second step.
    Step(2);
    EXPECT_THAT(LogWith("Enter"), UnorderedElementsAre("ground:CollisionEnter:slab", "slab:CollisionEnter:ground"));
}

TEST_F(CollisionTest, IgnoredLayerPairsPassThroughAndReportNothing) {
    // Looked up by name; an unknown name gives -1, which the asserts below catch before it is used
    // as a layer.
    const int ground = LayerMask::NameToLayer("Ground");
    const int enemy = LayerMask::NameToLayer("Enemy");
    ASSERT_GE(ground, 0);
    ASSERT_GE(enemy, 0);
    BoxCollider& floor = Ground();
    floor.gameObject().SetLayer(ground);
    floor.gameObject().AddComponent<ContactLog>();
    SphereCollider& ball = Ball("ball", Vector3(0, 0.6f, 0), 0.5f);
    ball.gameObject().SetLayer(enemy);
    Rigidbody& rb = Body(ball);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(ground, enemy));
    Physics::IgnoreLayerCollision(ground, enemy);
    // Read with the layers swapped: the matrix is symmetric, so one call covers both orders.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(enemy, ground));
    // 0.6 s of free fall is about 1.8 m, which takes the ball from 0.6 to well below -0.5.
    Step(30);
    EXPECT_LT(rb.transform().position().y, -0.5f);
    EXPECT_THAT(ContactLog::Lines(), IsEmpty());
    // Collisions come back, also for a pair Bullet had already found.
    Physics::IgnoreLayerCollision(ground, enemy, false);
    rb.transform().SetPosition(Vector3(0, 0.55f, 0));
    // The fall left the ball at about 5.9 m/s downward. Cleared, so that it drops only the 0.05 m
    // to the ground and rests with its centre one radius up.
    rb.SetVelocity(Vector3::zero());
    Step(30);
    EXPECT_NEAR(rb.transform().position().y, 0.5f, 0.02f);
    // A layer changed at run time counts from the next step.
    ball.gameObject().SetLayer(LayerMask::NameToLayer("Bullet"));
    Physics::IgnoreLayerCollision(ground, LayerMask::NameToLayer("Bullet"));
    Step(30);
    EXPECT_LT(rb.transform().position().y, 0.0f);
}

// No ignore call is made here, so the bullets' pass comes from the matrix that the world starts
// with.
TEST_F(CollisionTest, TheAssetsMatrixKeepsBulletsApart) {
    const int bullet = LayerMask::NameToLayer("Bullet");
    Physics::SetGravity(Vector3::zero());
    SphereCollider& a = Ball("a", Vector3(-1, 0, 0), 0.5f);
    SphereCollider& b = Ball("b", Vector3(1, 0, 0), 0.5f);
    a.gameObject().SetLayer(bullet);
    b.gameObject().SetLayer(bullet);
    // The balls close a gap of 1 m at 10 m/s. In 20 steps each travels about 2 m and changes
    // sides, which it could not do if they collided.
    Body(a).SetVelocity(Vector3(5, 0, 0));
    Body(b).SetVelocity(Vector3(-5, 0, 0));
    Step(20);
    EXPECT_GT(a.transform().position().x, 0.5f);
    EXPECT_LT(b.transform().position().x, -0.5f);
}

}  // namespace
}  // namespace sky::physicstest
