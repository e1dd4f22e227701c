// Input scripts: what a file may say, that channel values reach the game's
// axes through the devices the axes file binds, and that taps reach the UI
// object they name through the event system.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/InputScript.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"
#include "tests/engine/ui/UiTestUtil.h"

namespace sky {
namespace {

// Each row pairs a script with part of the message it must be refused with. The path in a message
// starts at $ for the whole document, so $.events[0].frame is the frame of the first event. An
// unknown key is refused rather than skipped.
TEST(InputScriptTest, RefusesBadScriptsAtTheirPath) {
    // The message is matched as a substring, so a row can give just the part that tells its
    // refusal from the others.
    struct Case {
        const char* text;
        const char* message;
    };
    // An event has to name exactly one of channel, key and tap: rows with two of them and the row
    // with none expect the same "needs one of". The last row is cut-off JSON, which has no path to
    // report and is refused by line instead.
    const Case cases[] = {
        {R"([])", "walk.json: $: expected an object"},
        {R"({"steps": []})", "walk.json: $.steps: unknown key"},
        {R"({"events": [{"channel": "Jump", "value": 1}]})", "$.events[0].frame: expected a whole number >= 0"},
        {R"({"events": [{"frame": -1, "channel": "Jump", "value": 1}]})", "$.events[0].frame"},
        {R"({"events": [{"frame": 1.5, "channel": "Jump", "value": 1}]})", "$.events[0].frame"},
        {R"({"events": [{"frame": 0, "channel": "Fly", "value": 1}]})",
         "$.events[0].channel: expected the name of an input channel"},
        {R"({"events": [{"frame": 0, "channel": "Jump", "value": 2}]})", "$.events[0].value: must be from -1 to 1"},
        {R"({"events": [{"frame": 0, "channel": "Jump"}]})", "$.events[0].value: expected a number"},
        {R"({"events": [{"frame": 0, "key": "Esc", "down": true}]})", "$.events[0].key: expected the name of a key"},
        {R"({"events": [{"frame": 0, "key": "Escape"}]})", "$.events[0].down: expected true or false"},
        {R"({"events": [{"frame": 0, "key": "Escape", "down": true, "channel": "Jump"}]})", "needs one of"},
        {R"({"events": [{"frame": 0, "tap": "Button", "channel": "Jump", "value": 1}]})", "needs one of"},
        {R"({"events": [{"frame": 0}]})", "needs one of"},
        {R"({"events": [{"frame": 0, "tap": ""}]})", "$.events[0].tap: expected the path of a UI object"},
        {R"({"events": [{"frame": 0, "tap": "Button", "hold": 0}]})", "$.events[0].hold: expected a whole number"},
        {R"({"events": [{"frame": 0, "tap": "Button", "drag": [1]}]})", "$.events[0].drag: expected [x, y]"},
        {R"({"events": [{"frame": 0, "tap": "Button", "down": true}]})", "$.events[0].down: a tap takes"},
        {R"({"events": [{"frame": 0, "key": "E", "down": true, "hold": 3}]})", "$.events[0].hold: only a tap"},
        {R"({"events": [{"frame": 0, "key": "Escape", "down": true, "at": 3}]})", "$.events[0].at: unknown key"},
        {R"({"events": [)", "walk.json: line 1"},
    };
    // The error string is new for each row, so a message left by an earlier row cannot satisfy a
    // later one.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, "walk.json", error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << "\n" << error;
    }
}

// Plays scripts through a real world and input system, with no UI.
class InputScriptAxesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The axes file is found from the source directory, so the working directory of the test
        // run does not matter. A failed load is fatal here and keeps the test body from running.
        ASSERT_TRUE(input.LoadAxesFile(std::string(SKYCASTER_SOURCE_DIR) + "/assets/input/axes.json"));
    }
    // Runs frames [0, count) and returns the axis read in each.
    std::vector<float> Play(InputScript& script, int count, const char* axis, bool raw) {
        std::vector<float> out;
        for (int f = 0; f < count; ++f) {
            // The script sets the devices first, the step then takes them in, and the axis is read
            // last; that is why an event at frame 1 shows in element 1 of the result.
            script.BeforeFrame(f, input);
            world.Step();
            out.push_back(raw ? input.GetAxisRaw(axis) : input.GetAxis(axis));
        }
        return out;
    }
    // Must stay declared before the input reference below, which is initialised from it.
    World world;
    InputSystem& input = world.System<InputSystem>();
};

TEST_F(InputScriptAxesTest, ChannelValuesHoldUntilTheNextEventOnTheChannel) {
    std::string error;
    // The events on the other channel and the key fall in between to show that they leave
    // VerticalMove alone: it is -1 from frame 1 until its own next event at frame 4.
    auto script = InputScript::Parse(R"({"events": [
        {"frame": 4, "channel": "VerticalMove", "value": 0},
        {"frame": 1, "channel": "VerticalMove", "value": -1},
        {"frame": 2, "channel": "Horizontal", "value": 0.5},
        {"frame": 3, "channel": "Horizontal", "value": 0},
        {"frame": 2, "key": "Escape", "down": true},
        {"frame": 3, "key": "Escape", "down": false}]})",
                                     "walk.json", error);
    ASSERT_TRUE(script) << error;
    // Out of order in the file, in frame order when played.
    EXPECT_EQ(Play(*script, 6, "VerticalMove", true), (std::vector<float>{0, -1, -1, -1, 0, 0}));

    // Frames count from 0 again on the same input system. The first script ended with both
    // channels at 0 and Escape up, so this one starts from rest.
    auto again = InputScript::Parse(R"({"events": [
        {"frame": 2, "channel": "Horizontal", "value": 0.5},
        {"frame": 4, "channel": "Horizontal", "value": 0},
        {"frame": 2, "key": "Escape", "down": true},
        {"frame": 3, "key": "Escape", "down": false}]})",
                                    "walk.json", error);
    ASSERT_TRUE(again) << error;
    // Key and axis are both needed from the same frame, so the loop is written out instead of
    // calling Play.
    std::vector<bool> escape;
    std::vector<float> look;
    for (int f = 0; f < 6; ++f) {
        again->BeforeFrame(f, input);
        world.Step();
        escape.push_back(input.state().GetKey(KeyCode::Escape));
        look.push_back(input.GetAxis("Horizontal"));
    }
    // Down at frame 2 and up at frame 3 reads as held in frame 2 alone: the release already counts
    // in its own frame.
    EXPECT_EQ(escape, (std::vector<bool>{false, false, true, false, false, false}));
    // The look axis reads the held value every frame it is held, then nothing.
    for (int f : {2, 3}) EXPECT_NEAR(look[f], 0.5f, 1e-4f) << f;
    for (int f : {0, 1, 4, 5}) EXPECT_EQ(look[f], 0.0f) << f;
}

TEST_F(InputScriptAxesTest, RandomInputDependsOnlyOnItsSeed) {
    auto record = [this](std::uint32_t seed) {
        // Lets go of whatever the previous recording still held and steps once so that it takes
        // effect; otherwise a recording could depend on the one before it.
        input.state().ReleaseAll();
        world.Step();
        InputScript script = InputScript::Random(seed);
        std::vector<float> out;
        for (int f = 0; f < 400; ++f) {
            script.BeforeFrame(f, input);
            world.Step();
            // Four readings a frame over 400 frames give 1600 values to compare.
            for (const char* axis : {"VerticalMove", "HorizontalMove", "Jump", "Horizontal"})
                out.push_back(input.GetAxisRaw(axis));
        }
        return out;
    };
    const std::vector<float> first = record(5);
    // Without some input that is not zero, two equal recordings would prove nothing.
    EXPECT_NE(std::count_if(first.begin(), first.end(), [](float v) { return v != 0; }), 0);
    EXPECT_EQ(record(5), first);
    EXPECT_NE(record(6), first);
}

// Records where the pointer went down, was dragged and clicked.
class TapRecorder : public MonoBehaviour, public IPointerDownHandler, public IPointerClickHandler, public IDragHandler {
public:
    // Drags are left out of the log, so the expected logs list presses and clicks alone.
    std::vector<std::pair<std::int64_t, std::string>> log;
    // A position on the screen, not the distance moved.
    Vector2 lastDrag;
    // Set by the fixture's Play before each step; the handlers stamp their entries with it.
    std::int64_t frame = 0;
    void OnPointerDown(PointerEventData&) override { log.emplace_back(frame, "down"); }
    void OnPointerClick(PointerEventData&) override { log.emplace_back(frame, "click"); }
    void OnDrag(PointerEventData& e) override { lastDrag = e.position; }
};

class InputScriptTapTest : public test::UiWorld {
protected:
    void SetUp() override {
        UiWorld::SetUp();
        GameObject::Create("EventSystem").AddComponent<EventSystem>();
        // Two buttons of one name, under different panels: (350, 275) .. (450, 325) and (50, 50) .. (150, 100).
        RectTransform& left = Rect("Left", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
        RectTransform& right = Rect("Right", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
        // Offsets count from the middle of the canvas, so this button is centred at (400, 300) and
        // the other, at (-300, -225) from there, at (100, 75).
        leftButton = &Box("Button", {0, 0}, {100, 50}, &left).gameObject().AddComponent<TapRecorder>();
        rightButton = &Box("Button", {-300, -225}, {100, 50}, &right).gameObject().AddComponent<TapRecorder>();
        // A tap may come as early as frame 0, so the layout is brought up to date before any frame
        // runs.
        Canvas::ForceUpdateCanvases();
    }
    void Play(const std::string& text, int frames) {
        std::string error;
        auto script = InputScript::Parse(text, "taps.json", error);
        // A failure here leaves only this helper; the caller's own checks still run.
        ASSERT_TRUE(script) << error;
        for (std::int64_t f = 0; f < frames; ++f) {
            leftButton->frame = rightButton->frame = f;
            script->BeforeFrame(f, world.System<InputSystem>());
            world.Step();
        }
    }
    using Log = std::vector<std::pair<std::int64_t, std::string>>;
    TapRecorder* leftButton = nullptr;
    TapRecorder* rightButton = nullptr;
};

TEST_F(InputScriptTapTest, ATapPressesTheObjectAtTheEndOfItsPathAndLiftsAfterItsHold) {
    // With no hold given the finger lifts one frame later, down at 1 and click at 2. A hold of 3
    // from frame 4 lifts at 7.
    Play(R"({"events": [{"frame": 1, "tap": "Right/Button"}, {"frame": 4, "tap": "Left/Button", "hold": 3}]})", 10);
    EXPECT_EQ(rightButton->log, (Log{{1, "down"}, {2, "click"}}));
    EXPECT_EQ(leftButton->log, (Log{{4, "down"}, {7, "click"}}));
}

TEST_F(InputScriptTapTest, ADragMovesTheFingerEvenlyOverItsHold) {
    // From the centre (400, 300) a drag of (200, -100) ends at (600, 200), which is 20 right and
    // 10 down a frame over 10 frames. Twelve frames leave room for the lift.
    Play(R"({"events": [{"frame": 0, "tap": "Left/Button", "hold": 10, "drag": [200, -100]}]})", 12);
    EXPECT_NEAR(leftButton->lastDrag.x, 600, 1e-3f);
    EXPECT_NEAR(leftButton->lastDrag.y, 200, 1e-3f);
    EXPECT_EQ(leftButton->log, (Log{{0, "down"}}));  // lifted far from the button: no click
}

TEST_F(InputScriptTapTest, ATapOnNoActiveObjectTouchesNothing) {
    rightButton->gameObject().SetActive(false);
    // Three ways to miss: the object is inactive, its parent does not exist, or the path names the
    // two in the wrong order.
    Play(R"({"events": [{"frame": 0, "tap": "Right/Button"}, {"frame": 1, "tap": "Middle/Button"},
                        {"frame": 2, "tap": "Button/Left"}]})", 5);
    EXPECT_TRUE(leftButton->log.empty());
    EXPECT_TRUE(rightButton->log.empty());
    // No finger may be left down either, even one that hit nothing.
    EXPECT_EQ(world.System<InputSystem>().state().touches().size(), 0u);
}

}  // namespace
}  // namespace sky
