// Start runs just before a component's first per-frame hook, wherever in the
// frame the component was made (the contact-callback place is covered with
// the physics tests).
#include "tests/engine/core/start_order_probe.h"

namespace sky::startorder {
namespace {

class StartOrderTest : public ::testing::TestWithParam<StartOrderCase> {};

TEST_P(StartOrderTest, StartRunsJustBeforeTheFirstPerFrameHook) {
    World world;
    world.CreateScene("Test");
    ExpectStartOrder(world, GameObject::Create("maker"), GetParam());
}

INSTANTIATE_TEST_SUITE_P(PlacesAndHooks, StartOrderTest, StartOrderCases(false));

}  // namespace
}  // namespace sky::startorder

namespace sky::startorder {
namespace {

// What a component's own Start does to it, and the hooks it then gets.
class SelfTouchingStart : public WithUpdate<WithLateUpdate<Fresh>> {
public:
    int action = 0;  // 0 disable, 1 disable then enable, 2 destroy its object at once

protected:
    void Start() override {
        Say("Start");
        if (action == 0) SetEnabled(false);
        if (action == 1) { SetEnabled(false); SetEnabled(true); }
        if (action == 2) DestroyImmediate(&gameObject());
    }
    void OnDisable() override { Say("OnDisable"); }
};

TEST(StartOrderEdgeTest, StartThatDisablesReenablesOrDestroysItsComponent) {
    struct Case {
        const char* what;
        int action;
        std::vector<std::string> trace;
    };
    const Case cases[] = {
        {"disables", 0, {"|", "Start", "OnDisable", "|"}},
        {"disables then enables: each hook once a frame", 1,
         {"|", "Start", "OnDisable", "OnEnable", "Update", "LateUpdate", "|", "Update", "LateUpdate"}},
        {"destroys its object", 2, {"|", "Start", "OnDisable", "|"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        world.CreateScene("Test");
        GameObject& go = GameObject::Create("s");
        go.SetActive(false);
        go.AddComponent<SelfTouchingStart>().action = c.action;
        go.SetActive(true);
        Trace().clear();
        StepTwoFrames(world);
        EXPECT_EQ(Trace(), c.trace);
    }
}

}  // namespace
}  // namespace sky::startorder
