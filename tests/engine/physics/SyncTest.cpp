// Sync of code moves into the simulation: only transforms that moved are
// visited, so every way a collider's pose can change must still reach it.
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "tests/engine/physics/physics_test_util.h"

namespace sky::physicstest {
namespace {

class PhysicsSyncTest : public PhysicsFixture {
protected:
    PhysicsSyncTest() { Physics::SetGravity(Vector3::zero()); }

    // The collider a downward ray at (x, z) meets first, triggers included.
    static Collider* Below(float x, float z) {
        RaycastHit hit;
        if (!Physics::Raycast(Vector3(x, 50, z), Vector3(0, -1, 0), hit, 100, Physics::AllLayers,
                              QueryTriggerInteraction::Collide))
            return nullptr;
        return hit.collider();
    }
};

struct Watcher final : TransformWatcher {
    int moves = 0;
    void OnTransformMoved(Transform&) override { ++moves; }
};

TEST_F(PhysicsSyncTest, CollidersFollowMovesOfAnAncestorAndOfTheirOwnObject) {
    GameObject& root = Object("root", Vector3::zero());
    GameObject& mid = Object("mid", Vector3::zero(), &root.transform());
    BoxCollider& leaf = Box("leaf", Vector3::zero(), Vector3::one(), &mid.transform());
    Step();
    ASSERT_EQ(Below(0, 0), &leaf);

    root.transform().SetPosition(Vector3(5, 0, 0));  // two levels up, in the same frame
    EXPECT_EQ(Below(0, 0), nullptr);
    EXPECT_EQ(Below(5, 0), &leaf);

    Step();
    leaf.transform().SetLocalPosition(Vector3(0, 0, 3));
    Step();
    EXPECT_EQ(Below(5, 0), nullptr);
    EXPECT_EQ(Below(5, 3), &leaf);
}

TEST_F(PhysicsSyncTest, ATriggerOnAMovingBodyFollowsWhatTheSimulationWrites) {
    BoxCollider& hull = Box("hull", Vector3::zero(), Vector3::one());
    Rigidbody& rb = Body(hull);
    SphereCollider& sensor = Ball("sensor", Vector3(0, 0, 2), 0.5f, &hull.transform());
    sensor.SetIsTrigger(true);
    Step();
    rb.SetVelocity(Vector3(10, 0, 0));
    Step(10);  // 2 m along x, moved by the simulation only
    const float x = hull.transform().position().x;
    ASSERT_GT(x, 1.5f);
    EXPECT_EQ(Below(x, 2), &sensor);
    EXPECT_EQ(Below(0, 2), nullptr);
}

TEST_F(PhysicsSyncTest, AGameWatcherAndThePhysicsWatchTheSameTransform) {
    BoxCollider& box = Box("box", Vector3::zero(), Vector3::one());
    Watcher watcher;
    box.transform().SetWatcher(&watcher);
    Step();
    box.transform().SetPosition(Vector3(0, 0, 4));
    EXPECT_EQ(watcher.moves, 1);
    EXPECT_EQ(Below(0, 4), &box);
    box.transform().SetWatcher(nullptr);
}

TEST_F(PhysicsSyncTest, MovesWhileLeavingOrOutOfTheSimulationAreNotLost) {
    BoxCollider& gone = Box("gone", Vector3::zero(), Vector3::one());
    BoxCollider& parked = Box("parked", Vector3(0, 0, 6), Vector3::one());
    Rigidbody& body = Body(parked);
    body.SetIsKinematic(true);
    Step();

    // Moved, then taken out before any sync: its queued move goes with it.
    gone.transform().SetPosition(Vector3(3, 0, 0));
    gone.gameObject().SetActive(false);
    Destroy(&gone.gameObject());
    // Moved while disabled: enabled again, it is found where it now is.
    parked.gameObject().SetActive(false);
    parked.transform().SetPosition(Vector3(-3, 0, 6));
    Step();
    parked.gameObject().SetActive(true);
    Step();
    EXPECT_EQ(Below(3, 0), nullptr);
    EXPECT_EQ(Below(0, 0), nullptr);
    EXPECT_EQ(Below(0, 6), nullptr);
    EXPECT_EQ(Below(-3, 6), &parked);

    // A kinematic move through the body is applied by the next step.
    body.MovePosition(Vector3(-3, 0, -6));
    Step();
    EXPECT_EQ(Below(-3, -6), &parked);
}

}  // namespace
}  // namespace sky::physicstest
