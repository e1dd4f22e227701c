// The hidden cheat console: the four-step tap sequence of primary-pointer
// releases on the screen's edge middles (1920 x 1080), exact boundaries and
// the centre and corners; the code field's change and submit handlers.
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Application.h"
#include "engine/input/InputSystem.h"
#include "tests/ui/SkillsTestSupport.h"

namespace sky::test {
namespace {

// Starts each test as a release build with the level loaded, so the console opens only where a
// test allows it through the hub's flag or by switching to a debug build.
class CheatsTest : public SkillsTest {
protected:
    void SetUp() override {
        SkillsTest::SetUp();
        Application::SetDebugBuildForTesting(false);
        EndLoad();
    }
    // The build override is static and would outlast the fixture, so it is reset here for the
    // tests that follow.
    void TearDown() override {
        Application::ResetDebugBuildForTesting();
        SkillsTest::TearDown();
    }
    // The left mouse button pressed and released at a point (pixels, bottom-left origin).
    void ReleaseAt(Vector2 p) {
        // The press gets a frame of its own before the release, so the input system sees two
        // separate changes and the hub one release.
        InputState& s = world->System<InputSystem>().state();
        s.MoveMouseTo(p);
        s.PressMouseButton(0);
        Step();
        s.ReleaseMouseButton(0);
        Step();
    }
    bool ConsoleShown() const { return Shown("CheatConsole"); }
};

// Each middle lies in an outer band on one axis and the central band on the other: L is at 0.16 W
// and 0.5 H. Corner, at 0.05 W and 0.93 H, is in outer bands on both axes and so in no region.
constexpr Vector2 L{300, 540}, T{960, 900}, R{1620, 540}, B{960, 180}, Centre{960, 540}, Corner{100, 1000};

// A step of 0 is both the result of a finished sequence and of one that started over; the console
// flag tells the two apart.
struct Sequence {
    const char* name;
    std::vector<Vector2> releases;
    int step;
    bool console;
};

class CheatSequences : public CheatsTest, public ::testing::WithParamInterface<Sequence> {};

TEST_P(CheatSequences, RegionsInOrderMoveTheStep) {
    hub->cheatsInReleaseBuild = true;
    for (const Vector2& p : GetParam().releases) ReleaseAt(p);
    EXPECT_EQ(hub->CheatStep(), GetParam().step) << GetParam().name;
    EXPECT_EQ(ConsoleShown(), GetParam().console) << GetParam().name;
}

// The bounds are exclusive: 0.35 and 0.65 of 1920 are 672 and 1248, of 1080 they are 378 and 702,
// and a release exactly there is ignored. A release in a wrong region resets to 0, and a repeated
// left does not count as a new first step.
INSTANTIATE_TEST_SUITE_P(
    Hub, CheatSequences,
    ::testing::Values(Sequence{"left, top, right, bottom open the console", {L, T, R, B}, 0, true},
                      Sequence{"left twice starts over", {L, L}, 0, false},
                      Sequence{"the centre changes nothing", {L, Centre, T}, 2, false},
                      Sequence{"a corner changes nothing", {L, Corner, T, R, Corner, B}, 0, true},
                      Sequence{"top first starts nowhere", {T}, 0, false},
                      Sequence{"right out of turn starts over", {L, T, R, R}, 0, false},
                      Sequence{"x = 0.35 W is in no region", {L, {672, 540}}, 1, false},
                      Sequence{"y = 0.65 H is in no region", {L, {960, 702}}, 1, false},
                      Sequence{"x = 0.65 W is in no region", {L, T, {1248, 540}}, 2, false},
                      Sequence{"y = 0.35 H is in no region", {L, T, R, {960, 378}}, 3, false},
                      Sequence{"the top middle's own edge is in no region", {L, {672, 900}}, 1, false},
                      Sequence{"just inside the edges", {{671.9f, 540}, {960, 702.1f}, {1248.1f, 540}, {960, 377.9f}},
                               0, true}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// The step moves on the release alone, however many frames the button or finger is held, and a
// mouse release and a touch may belong to the same sequence.
TEST_F(CheatsTest, APressAloneOrAFingerThatStaysDownMovesNothing) {
    InputState& s = world->System<InputSystem>().state();
    s.MoveMouseTo(L);
    s.PressMouseButton(0);
    Step(3);
    EXPECT_EQ(hub->CheatStep(), 0);
    s.ReleaseMouseButton(0);
    Step();
    EXPECT_EQ(hub->CheatStep(), 1);
    const int finger = s.BeginTouch(T);
    Step(2);
    EXPECT_EQ(hub->CheatStep(), 1);
    s.EndTouch(finger);
    Step(2);
    EXPECT_EQ(hub->CheatStep(), 2) << "the first touch's end counts as a release";
}

TEST_F(CheatsTest, TheCodeShowsTheCheatButtonAndAWrongSubmittedCodeClosesTheConsole) {
    hub->cheatsInReleaseBuild = true;
    for (const Vector2& p : {L, T, R, B}) ReleaseAt(p);
    ASSERT_TRUE(ConsoleShown());
    hub->Cheat_ConsoleValueChanged("64");
    EXPECT_TRUE(ConsoleShown()) << "a wrong code typed keeps it open";
    // Typing and submitting differ: an unfinished code must not close the field while it is being
    // typed, but submitting a wrong one does.
    hub->Cheat_ConsoleValueEntered("6418");
    EXPECT_FALSE(ConsoleShown());
    EXPECT_FALSE(Shown("CheatButton"));

    for (const Vector2& p : {L, T, R, B}) ReleaseAt(p);
    // The full code takes effect as soon as it is typed, without a submit.
    hub->Cheat_ConsoleValueChanged("6481");
    EXPECT_FALSE(ConsoleShown());
    EXPECT_TRUE(Shown("CheatButton"));

    hub->CheatKey = "2024";  // the canvas's own code
    // Hidden by hand, because the button is still shown from the code accepted before and would
    // hide the result of the next two submits.
    Find("CheatButton").SetActive(false);
    hub->Cheat_ConsoleValueEntered("6481");
    EXPECT_FALSE(Shown("CheatButton"));
    hub->Cheat_ConsoleValueEntered("2024");
    EXPECT_TRUE(Shown("CheatButton"));
}

// Calls the handlers directly as well, since each has to refuse by itself and not rely on the
// console or panel being out of sight.
TEST_F(CheatsTest, AReleaseBuildWithoutCheatsNeverOpensTheConsoleOrThePanel) {
    for (const Vector2& p : {L, T, R, B}) ReleaseAt(p);
    EXPECT_FALSE(ConsoleShown());
    EXPECT_EQ(hub->CheatStep(), 0);
    hub->Cheat_ConsoleValueEntered("6481");
    EXPECT_FALSE(Shown("CheatButton"));
    hub->OnCheatButtonClicked();
    EXPECT_FALSE(Shown("cheatMenu"));
    hub->Cheat_AddHardCurrencyClicked();
    EXPECT_EQ(game->log.Count("AddHardCurrency"), 0);

    // The hub's own flag is still off and the level is not reloaded, so the build kind is read at
    // the time of use.
    Application::SetDebugBuildForTesting(true);  // debug builds always open it
    for (const Vector2& p : {L, T, R, B}) ReleaseAt(p);
    EXPECT_TRUE(ConsoleShown());
    hub->Cheat_AddHardCurrencyClicked();
    EXPECT_EQ(game->log.Named("AddHardCurrency"), std::vector<std::string>{"AddHardCurrency(10000)"});
}

}  // namespace
}  // namespace sky::test
