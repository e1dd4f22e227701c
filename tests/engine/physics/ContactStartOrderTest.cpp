// A component made in a contact callback starts before its first per-frame
// hook (the other places are covered with the core tests).
#include "tests/engine/core/start_order_probe.h"
#include "tests/engine/physics/physics_test_util.h"

namespace sky::startorder {
namespace {

using physicstest::PhysicsFixture;

class ContactStartOrderTest : public PhysicsFixture, public ::testing::WithParamInterface<std::tuple<std::size_t, std::size_t>> {};

TEST_P(ContactStartOrderTest, StartRunsJustBeforeTheFirstPerFrameHook) {
    const PlaceCase& place = PlaceCases()[std::get<0>(GetParam())];
    const HookSet& hooks = HookSets()[std::get<1>(GetParam())];
    SCOPED_TRACE(std::string("made in ") + place.name + ", overriding " + hooks.name);
    // A trigger with a kinematic ball already inside: the enter arrives in the first step.
    BoxCollider& trigger = Box("maker", Vector3::zero(), Vector3(2, 2, 2));
    trigger.SetIsTrigger(true);
    Body(Ball("visitor", Vector3(0.5f, 0, 0), 0.5f)).SetIsKinematic(true);
    Trace().clear();
    MakeMaker(trigger.gameObject(), place.place, hooks);
    StepTwoFrames(world);
    EXPECT_EQ(Trace(), Expected(place, hooks));
}

INSTANTIATE_TEST_SUITE_P(ContactAndHooks, ContactStartOrderTest,
                         ::testing::Combine(::testing::ValuesIn(PlaceIndices(true)),
                                            ::testing::Range<std::size_t>(0, HookSets().size())));

}  // namespace
}  // namespace sky::startorder
