/*
 * Checks how an axis table turns held keys, mouse motion and the wheel into smoothed, raw and
 * button reads. Each test installs its own table with SetAxes, queues input on the system's
 * InputState, calls world.Step() and then reads through the static Input functions. Key smoothing
 * is table-driven: an axis setup is paired with a script of frames, and one test plays all the
 * scripts. The expected numbers rest on the fixture's 0.1 s frame.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"

namespace sky {
namespace {

// One frame of a scripted run: the keys held during it and the reads expected after it.
struct Frame {
    std::vector<KeyCode> held;
    // Smoothed read. The dead zone hides small values without stopping the ramp: at rate 1 and
    // dead 0.25 the value passes 0.1 and 0.2, both read as 0, then shows as 0.3 unchanged.
    float axis;
    float raw;
};

// Frames run in order and each starts from the value the one before left, so adding or dropping a
// frame shifts the later numbers. At rate 3, pressing the opposite key at 0.6 gives 0.3 without
// snap (0.6 - 0.3) but -0.3 with it (back to 0, then - 0.3).
struct AxisCase {
    const char* label;
    InputAxis axis;
    std::vector<Frame> frames;
};

InputAxis KeyAxis(float gravity, float sensitivity, float dead, bool snap, bool invert = false) {
    InputAxis a;
    a.name = "Test";
    a.positiveButton = KeyCode::D;
    a.negativeButton = KeyCode::A;
    a.altPositiveButton = KeyCode::RightArrow;
    a.altNegativeButton = KeyCode::LeftArrow;
    a.gravity = gravity;
    a.sensitivity = sensitivity;
    a.dead = dead;
    a.snap = snap;
    a.invert = invert;
    return a;
}

const KeyCode D = KeyCode::D, A = KeyCode::A, Right = KeyCode::RightArrow, Left = KeyCode::LeftArrow;

// Frames last 0.1 s, so a rate of 3 units/s moves 0.3 per frame.
const std::vector<AxisCase> kCases = {
    {"sensitivity ramps toward +1 and stops there", KeyAxis(3, 3, 0, false),
     {{{D}, 0.3f, 1}, {{D}, 0.6f, 1}, {{D}, 0.9f, 1}, {{D}, 1.0f, 1}, {{D}, 1.0f, 1}}},
    {"gravity returns to 0 at its own rate", KeyAxis(2, 10, 0, false),
     {{{D}, 1.0f, 1}, {{}, 0.8f, 0}, {{}, 0.6f, 0}, {{}, 0.4f, 0}, {{}, 0.2f, 0}, {{}, 0.0f, 0}, {{}, 0.0f, 0}}},
    {"without snap the opposite key first undoes the value", KeyAxis(3, 3, 0, false),
     {{{D}, 0.3f, 1}, {{D}, 0.6f, 1}, {{A}, 0.3f, -1}, {{A}, 0.0f, -1}, {{A}, -0.3f, -1}}},
    {"snap jumps to 0 when the opposite key is pressed", KeyAxis(3, 3, 0, true),
     {{{D}, 0.3f, 1}, {{D}, 0.6f, 1}, {{A}, -0.3f, -1}, {{A}, -0.6f, -1}, {{D}, 0.3f, 1}}},
    {"snap does not touch a release", KeyAxis(3, 3, 0, true),
     {{{D}, 0.3f, 1}, {{D}, 0.6f, 1}, {{}, 0.3f, 0}}},
    {"both directions held fall back by gravity", KeyAxis(1, 3, 0, true),
     {{{D}, 0.3f, 1}, {{D}, 0.6f, 1}, {{D, A}, 0.5f, 0}, {{D, A}, 0.4f, 0}}},
    {"reads below the dead zone are 0", KeyAxis(1, 1, 0.25f, false),
     {{{D}, 0.0f, 1}, {{D}, 0.0f, 1}, {{D}, 0.3f, 1}, {{D}, 0.4f, 1}, {{}, 0.3f, 0}, {{}, 0.0f, 0}}},
    {"alternate keys drive the axis too", KeyAxis(3, 5, 0, false),
     {{{Right}, 0.5f, 1}, {{Right}, 1.0f, 1}, {{}, 0.7f, 0}, {{Left}, 0.2f, -1}, {{Left}, -0.3f, -1}}},
    {"invert flips smoothed and raw reads", KeyAxis(3, 5, 0, false, true),
     {{{D}, -0.5f, -1}, {{A}, 0.0f, 1}, {{A}, 0.5f, 1}}},
    {"default rates make an instant button", [] {
         // Only the name and one key are set, so the rates are the InputAxis defaults. Going from
         // 0 to 1 and back in single 0.1 s frames takes at least 10 units/s both ways.
         InputAxis a;
         a.name = "Test";
         a.positiveButton = KeyCode::D;
         return a;
     }(),
     {{{D}, 1.0f, 1}, {{}, 0.0f, 0}}},
};

class InputAxesTest : public ::testing::Test {
protected:
    InputAxesTest() {
        world.SetFrameDelta(0.1f);
        input = &world.System<InputSystem>();
    }

    // Holds exactly `keys` during the next frame.
    void StepHolding(const std::vector<KeyCode>& keys) {
        // Listed keys that are not wanted are released, so none of them stays down from the step
        // before. A key missing from this list would not be pressed at all: add it here before
        // using it in a test.
        for (KeyCode k : {D, A, Right, Left, KeyCode::Space, KeyCode::LeftControl, KeyCode::Mouse0}) {
            bool wanted = false;
            for (KeyCode h : keys) wanted = wanted || h == k;
            if (wanted) input->state().PressKey(k);
            else input->state().ReleaseKey(k);
        }
        world.Step();
    }

    World world;
    InputSystem* input = nullptr;
};

TEST_F(InputAxesTest, KeyAxesFollowSensitivityGravitySnapAndDeadZone) {
    for (const AxisCase& c : kCases) {
        SCOPED_TRACE(c.label);
        input->SetAxes({c.axis});
        StepHolding({});
        // The first case ends at 1.0 with D down; had SetAxes kept that value, the second case
        // with gravity 2 would read 0.8 here. So this also checks that a new table starts from 0.
        ASSERT_EQ(Input::GetAxis("Test"), 0.0f);
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            SCOPED_TRACE("frame " + std::to_string(i + 1));
            StepHolding(c.frames[i].held);
            // Smoothed values add up float steps and need a tolerance; raw reads are whole numbers
            // and compare exactly.
            EXPECT_NEAR(Input::GetAxis("Test"), c.frames[i].axis, 1e-5f);
            EXPECT_EQ(Input::GetAxisRaw("Test"), c.frames[i].raw);
        }
    }
}

TEST_F(InputAxesTest, SmoothingRunsOnUnscaledTimeWhilePaused) {
    input->SetAxes({KeyAxis(3, 3, 0, false)});
    // Scaled frame time is now 0, so a ramp built on it would stay at 0; the expected 0.6 is two
    // frames of 3 * 0.1.
    Time::SetTimeScale(0);
    StepHolding({D});
    StepHolding({D});
    EXPECT_NEAR(Input::GetAxis("Test"), 0.6f, 1e-5f);
}

TEST_F(InputAxesTest, MouseAxesScaleTheFrameMotion) {
    InputAxis x;
    x.name = "Mouse X";
    x.type = AxisType::MouseMovement;
    x.axis = MouseAxis::X;
    x.sensitivity = 0.1f;
    InputAxis y = x;
    y.name = "Mouse Y";
    y.axis = MouseAxis::Y;
    y.invert = true;
    y.dead = 0.5f;
    InputAxis wheel = x;
    wheel.name = "Wheel";
    wheel.axis = MouseAxis::Wheel;
    wheel.sensitivity = 2;
    input->SetAxes({x, y, wheel});

    input->state().MoveMouseBy({12, 3});
    input->state().MoveMouseBy({8, 4});  // motion adds up within a frame
    input->state().Scroll({0, 1.5f});
    world.Step();
    // 20 units of motion * 0.1 gives 2.0: mouse reads are not held to 1, smoothed or multiplied by
    // frame time. Y gives 7 * 0.1 = 0.7, past its dead zone of 0.5, and is then inverted; the
    // wheel gives 1.5 * 2.
    EXPECT_NEAR(Input::GetAxis("Mouse X"), 2.0f, 1e-5f);
    EXPECT_NEAR(Input::GetAxisRaw("Mouse X"), 2.0f, 1e-5f);
    EXPECT_NEAR(Input::GetAxis("Mouse Y"), -0.7f, 1e-5f);
    EXPECT_NEAR(Input::GetAxis("Wheel"), 3.0f, 1e-5f);

    input->state().MoveMouseBy({0, 4});  // 0.4 is inside the dead zone
    world.Step();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Mouse Y"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Wheel"), 0.0f);
}

TEST_F(InputAxesTest, EntriesSharingANameGiveTheStrongestRead) {
    InputAxis keys = KeyAxis(3, 3, 0, false);
    InputAxis mouse;
    mouse.name = "Test";
    mouse.type = AxisType::MouseMovement;
    mouse.sensitivity = 0.01f;
    input->SetAxes({keys, mouse});

    // Queued first because StepHolding runs the step itself.
    input->state().MoveMouseBy({-50, 0});
    StepHolding({D});  // keys 0.3, mouse -0.5
    // The read with the larger magnitude wins and keeps its sign; a sum would give -0.2.
    EXPECT_NEAR(Input::GetAxis("Test"), -0.5f, 1e-5f);
    StepHolding({D});  // keys 0.6, mouse 0
    EXPECT_NEAR(Input::GetAxis("Test"), 0.6f, 1e-5f);
}

TEST_F(InputAxesTest, ButtonsReportHeldAndEdgesOverMainAndAlternateKeys) {
    InputAxis fire;
    fire.name = "Fire1";
    fire.positiveButton = KeyCode::LeftControl;
    fire.altPositiveButton = KeyCode::Mouse0;
    input->SetAxes({fire});

    struct Step {
        std::vector<KeyCode> held;
        bool button, down, up;
    };
    // Rows are consecutive frames, so each edge is judged against the row above.
    const std::vector<Step> steps = {
        {{}, false, false, false},
        {{KeyCode::LeftControl}, true, true, false},
        {{KeyCode::LeftControl}, true, false, false},
        {{KeyCode::LeftControl, KeyCode::Mouse0}, true, false, false},  // second binding: no new press
        {{KeyCode::Mouse0}, true, false, false},                        // one still held: no release
        {{}, false, false, true},
        {{}, false, false, false},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        StepHolding(steps[i].held);
        EXPECT_EQ(Input::GetButton("Fire1"), steps[i].button);
        EXPECT_EQ(Input::GetButtonDown("Fire1"), steps[i].down);
        EXPECT_EQ(Input::GetButtonUp("Fire1"), steps[i].up);
    }

    // A tap between two frames is both a press and a release of that frame.
    input->state().PressMouseButton(0);
    input->state().ReleaseMouseButton(0);
    world.Step();
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
    EXPECT_TRUE(Input::GetButtonUp("Fire1"));
    // Held is the state after the frame's events, so a finished tap reads as not held.
    EXPECT_FALSE(Input::GetButton("Fire1"));
}

TEST_F(InputAxesTest, UnknownAxisReadsZeroAndLogsOnce) {
    input->SetAxes({KeyAxis(3, 3, 0, false)});
    LogCapture log;
    world.Step();
    // Three reads of one unknown name, through three functions, share a single error.
    EXPECT_EQ(Input::GetAxis("Missing"), 0.0f);
    EXPECT_FALSE(Input::GetButton("Missing"));
    EXPECT_EQ(Input::GetAxisRaw("Missing"), 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("Missing"));
}

}  // namespace
}  // namespace sky
