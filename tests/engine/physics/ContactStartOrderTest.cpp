// A component made in a contact callback starts before its first per-frame
// hook (the other places are covered with the core tests).
#include "tests/engine/core/start_order_probe.h"
#include "tests/engine/physics/physics_test_util.h"

namespace sky::startorder {
namespace {

using physicstest::PhysicsFixture;

class ContactStartOrderTest : public PhysicsFixture, public ::testing::WithParamInterface<StartOrderCase> {};

TEST_P(ContactStartOrderTest, StartRunsJustBeforeTheFirstPerFrameHook) {
    // A trigger with a kinematic ball already inside: the enter arrives in the first step.
    BoxCollider& trigger = Box("maker", Vector3::zero(), Vector3(2, 2, 2));
    trigger.SetIsTrigger(true);
    Body(Ball("visitor", Vector3(0.5f, 0, 0), 0.5f)).SetIsKinematic(true);
    ExpectStartOrder(world, trigger.gameObject(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(ContactAndHooks, ContactStartOrderTest, StartOrderCases(true));

}  // namespace
}  // namespace sky::startorder
