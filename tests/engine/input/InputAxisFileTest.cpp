/*
 * Checks the JSON axis table at three levels: parsing text, loading a file into an InputSystem,
 * and playing the game's own axes.json through a World. The parse tests stay off the disk and
 * check both the settings read and the path named in an error. The load test checks that a failed
 * load logs an error and leaves the table already in use. The remaining tests read the real asset,
 * so editing its names, keys, rates or signs can make them fail.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputAxisFile.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "tests/support/BrokenJson.h"

namespace sky {
namespace {

const std::filesystem::path kGameAxes = std::filesystem::path(SKYCASTER_SOURCE_DIR) / "assets/input/axes.json";

// The text must already be valid JSON, since Parse takes a parsed value; wrong content then comes
// back as false with the reason in error. On success error is left as it was.
bool ParseText(const std::string& text, std::vector<InputAxis>& out, std::string& error) {
    LoadContext ctx("axes.json");
    if (!InputAxisFile::Parse(Json::parse(text), ctx, out)) {
        error = ctx.ErrorText();
        return false;
    }
    return true;
}

TEST(InputAxisFile, ReadsEverySettingAndDefaults) {
    std::vector<InputAxis> axes;
    std::string error;
    ASSERT_TRUE(ParseText(R"({"axes": [
        {"name": "Move", "descriptiveName": "walk", "type": "KeyOrMouseButton",
         "positiveButton": "D", "negativeButton": "A", "altPositiveButton": "RightArrow",
         "altNegativeButton": "", "gravity": 2, "sensitivity": 4, "dead": 0.25, "snap": true, "invert": true},
        {"name": "Look", "type": "MouseMovement", "axis": "Wheel", "sensitivity": 0.5},
        {"name": "Bare"}]})", axes, error)) << error;
    ASSERT_EQ(axes.size(), 3u);
    const InputAxis& m = axes[0];
    EXPECT_EQ(m.descriptiveName, "walk");
    EXPECT_EQ(m.positiveButton, KeyCode::D);
    EXPECT_EQ(m.negativeButton, KeyCode::A);
    EXPECT_EQ(m.altPositiveButton, KeyCode::RightArrow);
    EXPECT_EQ(m.altNegativeButton, KeyCode::None);
    // Values such as 2, 4, 0.25 and 0.5 are exact in binary, so these floats can be compared
    // without a tolerance.
    EXPECT_EQ(m.gravity, 2.0f);
    EXPECT_EQ(m.sensitivity, 4.0f);
    EXPECT_EQ(m.dead, 0.25f);
    EXPECT_TRUE(m.snap);
    EXPECT_TRUE(m.invert);
    EXPECT_EQ(axes[1].type, AxisType::MouseMovement);
    EXPECT_EQ(axes[1].axis, MouseAxis::Wheel);
    EXPECT_EQ(axes[1].sensitivity, 0.5f);
    EXPECT_EQ(axes[2].type, AxisType::KeyOrMouseButton);
    EXPECT_EQ(axes[2].positiveButton, KeyCode::None);
    EXPECT_FALSE(axes[2].snap);
}

TEST(InputAxisFile, BadEntriesNameThePath) {
    struct Case {
        const char* text;
        const char* where;
    };
    // The second field is the path from the root $ to the wrong value. A missing name has no
    // member to point at, so the entry itself, $.axes[0], is named; an unknown key is named by its
    // own path.
    const Case cases[] = {
        {R"({"axes": [{"name": "A"}, {"name": "B", "positiveButton": "Spacebar"}]})", "$.axes[1].positiveButton"},
        {R"({"axes": [{"name": "A", "gravity": -1}]})", "$.axes[0].gravity"},
        {R"({"axes": [{"name": "A", "dead": 1.5}]})", "$.axes[0].dead"},
        {R"({"axes": [{"name": "A", "snap": 1}]})", "$.axes[0].snap"},
        {R"({"axes": [{"name": "A", "type": "Joystick"}]})", "$.axes[0].type"},
        {R"({"axes": [{"name": "A", "axis": "Z"}]})", "$.axes[0].axis"},
        {R"({"axes": [{"name": "A", "speed": 3}]})", "$.axes[0].speed"},
        {R"({"axes": [{"gravity": 3}]})", "$.axes[0]"},
        {R"({"axes": [{"name": ""}]})", "$.axes[0].name"},
        {R"({"axes": {}})", "$.axes"},
        {R"({"axis": []})", "$.axis"},
        {R"([1, 2])", "$"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts with one entry so that both clearing and adding show in the size. In the first
        // case A is valid and B is not, so a parser that replaced the list and appended as it went
        // would be caught by the checks below only if its count differed from one.
        std::vector<InputAxis> axes{InputAxis{}};
        std::string error;
        EXPECT_FALSE(ParseText(c.text, axes, error));
        // The closing colon makes the match exact: "$.axes:" is not found in an error about
        // "$.axes[0].name".
        EXPECT_NE(error.find(std::string("axes.json: ") + c.where + ":"), std::string::npos) << error;
        EXPECT_EQ(axes.size(), 1u) << "a failed parse leaves the output alone";
    }
}

TEST(InputAxisFile, FailedLoadKeepsTheCurrentTable) {
    World world;
    auto& input = world.System<InputSystem>();
    InputAxis jump;
    jump.name = "Jump";
    input.SetAxes({jump});

    // The process id keeps test processes running at the same time out of each other's files.
    const auto dir = std::filesystem::temp_directory_path() / ("skycaster_axes_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const auto broken = dir / "broken.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the load reads it.
    std::ofstream(broken) << "{\"axes\": [";
    LogCapture log;
    EXPECT_FALSE(input.LoadAxesFile(broken));
    EXPECT_FALSE(input.LoadAxesFile(dir / "missing.json"));
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains("broken.json"));
    EXPECT_TRUE(log.Contains("missing.json"));
    EXPECT_TRUE(input.HasAxis("Jump"));

    // Text the reader refuses: the error gives the line and column.
    for (const auto& v : test::BrokenValues()) {
        SCOPED_TRACE(v.name);
        // The + binds tighter than <<, so the whole text is joined first and written once. Opening
        // the file again truncates it, so nothing of the previous value remains.
        std::ofstream(broken) << R"({"axes": [{"name": "A", "gravity": )" + v.json + "}]}";
        // Without this, a message left from an earlier value could satisfy the checks below.
        log.Clear();
        EXPECT_FALSE(input.LoadAxesFile(broken));
        EXPECT_TRUE(log.Contains(broken.string() + ": line 1, column "));
        EXPECT_TRUE(log.Contains(v.message));
        EXPECT_TRUE(input.HasAxis("Jump"));
        EXPECT_FALSE(input.HasAxis("A"));
    }
    std::filesystem::remove_all(dir);
}

// The game's table: one axis per input channel (the hub polls them by the
// channel's member name) plus the classic names.
class GameAxesTest : public ::testing::Test {
protected:
    GameAxesTest() {
        world.SetFrameDelta(1.0f / 60.0f);
        input = &world.System<InputSystem>();
        // Kept in a member because ASSERT macros return from the function and cannot be used in a
        // constructor; the tests assert it first.
        loaded = input->LoadAxesFile(kGameAxes);
    }
    World world;
    InputSystem* input = nullptr;
    bool loaded = false;
};

TEST_F(GameAxesTest, NamesEveryChannelAndTheClassicAxes) {
    ASSERT_TRUE(loaded);
    const char* names[] = {"None", "Horizontal", "Vertical", "HorizontalMove", "VerticalMove", "Jump", "Kick",
                           "Interact", "Ability1", "Ability2", "Ability3", "Ability4", "Ability5", "Ability6",
                           "Ability7", "Mouse X", "Mouse Y", "Fire1"};
    for (const char* n : names) EXPECT_TRUE(input->HasAxis(n)) << n;
}

TEST_F(GameAxesTest, DesktopBindings) {
    ASSERT_TRUE(loaded);
    struct Binding {
        KeyCode key;
        const char* axis;
        float raw;
    };
    const Binding bindings[] = {
        {KeyCode::W, "VerticalMove", 1},        {KeyCode::S, "VerticalMove", -1},
        {KeyCode::UpArrow, "VerticalMove", 1},  {KeyCode::DownArrow, "VerticalMove", -1},
        {KeyCode::D, "HorizontalMove", 1},      {KeyCode::A, "HorizontalMove", -1},
        {KeyCode::RightArrow, "HorizontalMove", 1}, {KeyCode::LeftArrow, "HorizontalMove", -1},
        {KeyCode::Space, "Jump", 1},            {KeyCode::E, "Interact", 1},
        {KeyCode::F, "Kick", 1},                {KeyCode::Alpha1, "Ability1", 1},
        {KeyCode::Alpha2, "Ability2", 1},       {KeyCode::Alpha3, "Ability3", 1},
        {KeyCode::Alpha4, "Ability4", 1},       {KeyCode::Alpha5, "Ability5", 1},
        {KeyCode::Alpha6, "Ability6", 1},       {KeyCode::Alpha7, "Ability7", 1},
        {KeyCode::Mouse0, "Fire1", 1},          {KeyCode::LeftControl, "Fire1", 1},
    };
    for (const Binding& b : bindings) {
        SCOPED_TRACE(b.axis);
        input->state().PressKey(b.key);
        world.Step();
        EXPECT_EQ(Input::GetAxisRaw(b.axis), b.raw);
        input->state().ReleaseKey(b.key);
        // 120 frames of 1/60 s are 2 s. The next binding may drive the same axis, as S follows W,
        // and would otherwise start from a leftover value.
        world.StepFrames(120);  // let the smoothed value settle
        EXPECT_EQ(Input::GetAxis(b.axis), 0.0f);
    }
    // Buttons reach 1 at once; movement ramps.
    input->state().PressKey(KeyCode::Space);
    input->state().PressKey(KeyCode::W);
    world.Step();
    // One 1/60 s frame takes Jump to 1, which needs a rate of at least 60 units/s, while
    // VerticalMove must stay below that.
    EXPECT_EQ(Input::GetAxis("Jump"), 1.0f);
    EXPECT_GT(Input::GetAxis("VerticalMove"), 0.0f);
    EXPECT_LT(Input::GetAxis("VerticalMove"), 1.0f);
}

TEST_F(GameAxesTest, LookFollowsTheMouseLikeTheLookPad) {
    ASSERT_TRUE(loaded);
    // Dragging the look pad right or up gives negative look values; the mouse does the same.
    input->state().MoveMouseBy({5, 3});
    world.Step();
    // One motion feeds two pairs of axes with opposite signs.
    EXPECT_LT(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_LT(Input::GetAxis("Vertical"), 0.0f);
    EXPECT_GT(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_GT(Input::GetAxis("Mouse Y"), 0.0f);
    EXPECT_EQ(Input::GetAxis("None"), 0.0f);
}

TEST(DefaultAxesFile, IsLoadedByNewInputSystems) {
    // The path is static and applies to systems created afterwards, so it must be set before the
    // World below exists.
    InputSystem::SetDefaultAxesFile(kGameAxes);
    {
        World world;
        EXPECT_TRUE(world.System<InputSystem>().HasAxis("Ability7"));
    }
    // An empty path turns the default off again; left set, it would give later tests in this
    // process a table they did not ask for.
    InputSystem::SetDefaultAxesFile({});
    World world;
    EXPECT_FALSE(world.System<InputSystem>().HasAxis("Ability7"));
}

}  // namespace
}  // namespace sky
