/*
 * Checks how events queued on InputState become per-frame reads of keys, mouse and touches. Events
 * are queued between frames, world.Step() makes them visible, and the static Input functions
 * report them until the next step. Each test is a script whose checks depend on the events and
 * steps before them, so the order of lines matters. The last test covers the reads when no World
 * exists.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

namespace sky {
namespace {

class InputStateTest : public ::testing::Test {
protected:
    InputStateTest() : state(world.System<InputSystem>().state()) {}
    World world;
    // Bound to the system inside world, so world must stay declared above it: members are
    // initialised in declaration order.
    InputState& state;
};

TEST_F(InputStateTest, KeyEdgesLastOneFrame) {
    struct Expect {
        bool key, down, up;
    };
    auto check = [](const Expect& e) {
        EXPECT_EQ(Input::GetKey(KeyCode::W), e.key);
        EXPECT_EQ(Input::GetKeyDown(KeyCode::W), e.down);
        EXPECT_EQ(Input::GetKeyUp(KeyCode::W), e.up);
    };
    state.PressKey(KeyCode::W);
    EXPECT_FALSE(Input::GetKey(KeyCode::W)) << "events show from the next frame on";
    world.Step();
    check({true, true, false});
    state.PressKey(KeyCode::W);  // key repeat while held: no second press
    world.Step();
    check({true, false, false});
    world.Step();
    check({true, false, false});
    state.ReleaseKey(KeyCode::W);
    world.Step();
    check({false, false, true});
    state.ReleaseKey(KeyCode::W);
    world.Step();
    check({false, false, false});

    // Pressed and released between two frames.
    state.PressKey(KeyCode::W);
    state.ReleaseKey(KeyCode::W);
    world.Step();
    // The key is up again by the step, so GetKey is false, but both edges are kept and a quick tap
    // is not lost.
    check({false, true, true});
    world.Step();
    check({false, false, false});
}

TEST_F(InputStateTest, MouseButtonsPositionAndWheel) {
    state.PressMouseButton(1);
    state.MoveMouseTo({100, 50});
    state.Scroll({0, -1});
    world.Step();
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 50, 0));
    // The first move is measured from (0, 0), so position and delta agree here.
    EXPECT_EQ(Input::mousePositionDelta(), Vector2(100, 50));
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, -1));
    EXPECT_TRUE(Input::anyKey());

    world.Step();  // no motion, no wheel this frame
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 50, 0));
    EXPECT_EQ(Input::mousePositionDelta(), Vector2::zero());
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2::zero());
    EXPECT_FALSE(Input::GetMouseButtonDown(1));

    // Indices just outside the range, -1 and kMouseButtonCount, read as not pressed.
    EXPECT_FALSE(Input::GetMouseButton(-1));
    EXPECT_FALSE(Input::GetMouseButton(kMouseButtonCount));
}

TEST_F(InputStateTest, ReleaseAllLiftsKeysAndCancelsTouches) {
    state.PressKey(KeyCode::Space);
    const int id = state.BeginTouch({10, 10});
    world.Step();
    state.ReleaseAll();
    world.Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::anyKey());
    // A cancelled touch stays listed for one frame so that its last phase can be read.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, id);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    world.Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputStateTest, TouchPhasesOverFrames) {
    const int a = state.BeginTouch({100, 200});
    world.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, a);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.position, Vector2(100, 200));
    EXPECT_EQ(t.deltaPosition, Vector2::zero());

    world.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    state.MoveTouch(a, {110, 190});
    state.MoveTouch(a, {130, 180});
    const int b = state.BeginTouch({500, 500});
    EXPECT_NE(a, b);
    world.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    // Measured from the last frame's position, not the last event: (100, 200) to (130, 180),
    // whatever the stop at (110, 190).
    EXPECT_EQ(t.deltaPosition, Vector2(30, -20));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);

    state.MoveTouch(a, {140, 180});
    state.EndTouch(a);
    state.MoveTouch(a, {999, 999});  // moves after the end are ignored
    world.Step();
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Ended);
    // The move queued before the end still counts, 130 to 140.
    EXPECT_EQ(t.position, Vector2(140, 180));
    EXPECT_EQ(t.deltaPosition, Vector2(10, 0));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);

    world.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    // The ended touch is gone and b has moved down to index 0, so an index does not identify a
    // finger across frames; fingerId does.
    EXPECT_EQ(Input::GetTouch(0).fingerId, b);
    // The freed id is handed out again.
    EXPECT_EQ(state.BeginTouch({0, 0}), a);

    // An index out of range gives a Touch with id 0 and phase Began, which looks like a real one,
    // so callers need to check touchCount first.
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(-1).phase, TouchPhase::Began);
}

TEST_F(InputStateTest, TouchBeganAndEndedBetweenFramesShowsBothPhases) {
    const int id = state.BeginTouch({5, 5});
    state.EndTouch(id);
    world.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    // A touch has one phase per frame, so the end waits for the next frame; a key tap shows both
    // edges at once.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    world.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    world.Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(InputWithoutWorld, ReadsAsNothingPressed) {
    // A World left alive by another test would make the reads below prove nothing.
    ASSERT_EQ(World::Current(), nullptr);
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
}  // namespace sky
