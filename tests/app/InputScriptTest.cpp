// Input scripts: what a file may say, and that channel values reach the
// game's axes through the devices the axes file binds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/InputScript.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace sky {
namespace {

TEST(InputScriptTest, RefusesBadScriptsAtTheirPath) {
    struct Case {
        const char* text;
        const char* message;
    };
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
        {R"({"events": [{"frame": 0, "key": "Escape", "down": true, "channel": "Jump"}]})", "needs either"},
        {R"({"events": [{"frame": 0}]})", "needs either"},
        {R"({"events": [{"frame": 0, "key": "Escape", "down": true, "at": 3}]})", "$.events[0].at: unknown key"},
        {R"({"events": [)", "walk.json: line 1"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, "walk.json", error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << "\n" << error;
    }
}

class InputScriptAxesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(input.LoadAxesFile(std::string(SKYCASTER_SOURCE_DIR) + "/assets/input/axes.json"));
    }
    // Runs frames [0, count) and returns the axis read in each.
    std::vector<float> Play(InputScript& script, int count, const char* axis, bool raw) {
        std::vector<float> out;
        for (int f = 0; f < count; ++f) {
            script.BeforeFrame(f, input);
            world.Step();
            out.push_back(raw ? input.GetAxisRaw(axis) : input.GetAxis(axis));
        }
        return out;
    }
    World world;
    InputSystem& input = world.System<InputSystem>();
};

TEST_F(InputScriptAxesTest, ChannelValuesHoldUntilTheNextEventOnTheChannel) {
    std::string error;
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

    auto again = InputScript::Parse(R"({"events": [
        {"frame": 2, "channel": "Horizontal", "value": 0.5},
        {"frame": 4, "channel": "Horizontal", "value": 0},
        {"frame": 2, "key": "Escape", "down": true},
        {"frame": 3, "key": "Escape", "down": false}]})",
                                    "walk.json", error);
    ASSERT_TRUE(again) << error;
    std::vector<bool> escape;
    std::vector<float> look;
    for (int f = 0; f < 6; ++f) {
        again->BeforeFrame(f, input);
        world.Step();
        escape.push_back(input.state().GetKey(KeyCode::Escape));
        look.push_back(input.GetAxis("Horizontal"));
    }
    EXPECT_EQ(escape, (std::vector<bool>{false, false, true, false, false, false}));
    // The look axis reads the held value every frame it is held, then nothing.
    for (int f : {2, 3}) EXPECT_NEAR(look[f], 0.5f, 1e-4f) << f;
    for (int f : {0, 1, 4, 5}) EXPECT_EQ(look[f], 0.0f) << f;
}

TEST_F(InputScriptAxesTest, RandomInputDependsOnlyOnItsSeed) {
    auto record = [this](std::uint32_t seed) {
        input.state().ReleaseAll();
        world.Step();
        InputScript script = InputScript::Random(seed);
        std::vector<float> out;
        for (int f = 0; f < 400; ++f) {
            script.BeforeFrame(f, input);
            world.Step();
            for (const char* axis : {"VerticalMove", "HorizontalMove", "Jump", "Horizontal"})
                out.push_back(input.GetAxisRaw(axis));
        }
        return out;
    };
    const std::vector<float> first = record(5);
    EXPECT_NE(std::count_if(first.begin(), first.end(), [](float v) { return v != 0; }), 0);
    EXPECT_EQ(record(5), first);
    EXPECT_NE(record(6), first);
}

}  // namespace
}  // namespace sky
