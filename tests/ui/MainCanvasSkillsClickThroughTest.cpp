// The shipped main canvas driven like a player: a skill button held and let
// go on a phone, the 1 key on a desktop, a press the tutorial refuses, the
// interact button, the hidden console opened by taps and its code typed in,
// and both weapon offers, one accepted and one declined.
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Time.h"
#include "engine/input/Application.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/InputField.h"
#include "tests/ui/SkillsTestSupport.h"

namespace sky::test {
namespace {

// Plays the skill controls through two inputs: pointer frames handed straight to the event system
// for the on-screen buttons, and the world's input state for keys, mouse and typed text. Ready
// comes first in a test, since it fills the skill slots and ends the load; the press follows, then
// time is stepped and the fakes' logs are read. The derived fixtures switch to the desktop
// platform and then to a release build, where four taps and a typed code lead to the cheat panel.
class SkillsClicks : public SkillsTest {
protected:
    void Ready() {
        // The saved panel is written before the hero is added and the load ends. The tests rely on
        // the result: button 1 casts fire and button 2 casts frost.
        PlayerPrefs::SetString("UIPanelsState", R"({"spellsOnPanel":{"Ability1":10,"Ability2":20}})");
        HeroWith({MagicSchool::Fire, MagicSchool::Frost});
        EndLoad();
    }
    // Down and Up send one pointer frame and step no time, so a test decides itself how long the
    // button stays held between them.
    void Down(const std::string& path) { EventSystem::current()->ProcessFrame(PointerFrame::MouseAt(Centre(path)).Press()); }
    void Up(const std::string& path) { EventSystem::current()->ProcessFrame(PointerFrame::MouseAt(Centre(path)).Release()); }
    InputState& Keys() { return world->System<InputSystem>().state(); }
};

TEST_F(SkillsClicks, AHeldSkillButtonCastsUntilHalfASecondAfterItIsLetGo) {
    Ready();
    ASSERT_TRUE(Shown("Controls/SkillButton2"));
    Down("Controls/SkillButton2");
    EXPECT_EQ(Casting(), (std::vector<std::string>{"EquipArm(Frost)", "StartMagicCasting()"}));
    StepSeconds(1.0f);
    EXPECT_EQ(hero->log.Count("StopMagicCasting"), 0) << "held";
    Up("Controls/SkillButton2");
    // The two waits bracket the half second after release: at 0.45 s the cast still runs, at 0.45
    // + 0.1 = 0.55 s it has stopped.
    StepSeconds(0.45f);
    EXPECT_EQ(hero->log.Count("StopMagicCasting"), 0);
    StepSeconds(0.1f);
    EXPECT_EQ(Casting(), (std::vector<std::string>{"EquipArm(Frost)", "StartMagicCasting()", "StopMagicCasting()"}));
}

TEST_F(SkillsClicks, ATapTheTutorialRefusesCastsNothing) {
    Ready();
    tutorial->maskUp = true;
    // The one permitted area is a 50 pixel square at the screen's origin, and the skill button's
    // centre lies outside it.
    tutorial->masks = {Rect(0, 0, 50, 50)};
    Click("Controls/SkillButton1");
    // A second passes before the logs are read, so a cast that started late would show up too.
    StepSeconds(1.0f);
    EXPECT_EQ(hero->log.Count("EquipArm"), 0);
    EXPECT_EQ(hero->log.Count("StartMagicCasting"), 0);
    // A press and its release ask the tutorial once, not once per frame.
    EXPECT_EQ(tutorial->log.Count("IsTapAvailableOnPoint"), 1);
}

TEST_F(SkillsClicks, TheInteractButtonRunsTheShownAction) {
    Ready();
    int opened = 0;
    GameObject& chest = GameObject::Create("Chest");
    // The lambda counts into a local by reference, so the button must be used before the test
    // returns.
    hub->ShowInteractButton(Callback<>::Bound(&chest, 1, [&] { ++opened; }), "Open", nullptr, true);
    Click("Controls/InteractButton");
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(Shown("Controls/InteractButton"));
}

class DesktopSkillsClicks : public SkillsClicks {
protected:
    // The platform flag is read during SetUp, so it is set in the constructor, which gtest runs
    // earlier.
    DesktopSkillsClicks() { mobile_ = false; }
};

TEST_F(DesktopSkillsClicks, TheOneKeyCastsLikeTheFirstButton) {
    Ready();
    Keys().PressKey(KeyCode::Alpha1);
    Step(2);
    EXPECT_EQ(Casting(), (std::vector<std::string>{"EquipArm(Fire)", "StartMagicCasting()"}));
    StepSeconds(1.0f);
    EXPECT_EQ(hero->log.Count("StopMagicCasting"), 0) << "held";
    Keys().ReleaseKey(KeyCode::Alpha1);
    Step(2);
    // Two frames have already passed since the key went up, so the bracket is wider than for the
    // button: still casting after a further 0.4 s, stopped after 0.6 s.
    StepSeconds(0.4f);
    EXPECT_EQ(hero->log.Count("StopMagicCasting"), 0);
    StepSeconds(0.2f);
    EXPECT_EQ(hero->log.Count("StopMagicCasting"), 1);
}

// --- The hidden console ---------------------------------------------------------------------

class ConsoleClicks : public DesktopSkillsClicks {
protected:
    void SetUp() override {
        DesktopSkillsClicks::SetUp();
        Application::SetDebugBuildForTesting(false);
        Ready();
    }
    void TearDown() override {
        // The build override is static and outlives the fixture, so it is undone here or later
        // tests would run with it.
        Application::ResetDebugBuildForTesting();
        DesktopSkillsClicks::TearDown();
    }
    // Press and release get a frame each, so the input state shows them as two separate changes.
    void ReleaseAt(Vector2 p) {
        Keys().MoveMouseTo(p);
        Keys().PressMouseButton(0);
        Step();
        Keys().ReleaseMouseButton(0);
        Step();
    }
    void Gesture() {
        // The points lie left, above, right and below (960, 540), 660 pixels away across and 360
        // up or down. Their order is part of the gesture.
        for (Vector2 p : {Vector2(300, 540), Vector2(960, 900), Vector2(1620, 540), Vector2(960, 180)}) ReleaseAt(p);
    }
};

TEST_F(ConsoleClicks, InAReleaseBuildWithCheatsOffTheTapsOpenNothing) {
    Gesture();
    EXPECT_FALSE(Shown("CheatConsole"));
    EXPECT_FALSE(Shown("CheatButton"));
}

TEST_F(ConsoleClicks, WithCheatsOnTheTapsOpenTheConsoleAndTheTypedCodeTheCheatPanel) {
    hub->cheatsInReleaseBuild = true;
    Gesture();
    ASSERT_TRUE(Shown("CheatConsole"));
    // The field has the focus as soon as the console opens, which is why the typed text reaches it
    // without a click.
    EXPECT_TRUE(Find("CheatConsole/Field").GetComponent<InputField>()->isFocused());
    Keys().TypeText("64");
    Step();
    EXPECT_TRUE(Shown("CheatConsole"));
    // Half the code leaves the console open; the last two digits complete it and close the console
    // without Return.
    Keys().TypeText("81");
    Step();
    EXPECT_FALSE(Shown("CheatConsole"));
    ASSERT_TRUE(Shown("CheatButton"));
    Click("CheatButton");
    EXPECT_TRUE(Shown("cheatMenu"));
}

TEST_F(ConsoleClicks, AWrongCodeSubmittedClosesTheConsoleAndTheNextOpeningStartsEmpty) {
    hub->cheatsInReleaseBuild = true;
    Gesture();
    Keys().TypeText("1234");
    Step();
    Keys().PressKey(KeyCode::Return);
    Step();
    // The key is let go before the second gesture, so Return is not still held when the console
    // opens again.
    Keys().ReleaseKey(KeyCode::Return);
    EXPECT_FALSE(Shown("CheatConsole"));
    EXPECT_FALSE(Shown("CheatButton"));
    Gesture();
    EXPECT_EQ(Find("CheatConsole/Field").GetComponent<InputField>()->text(), "");
}

// --- Weapon offers ----------------------------------------------------------------------------

TEST_F(SkillsClicks, AnOfferAcceptedAsksForItsAdAndOneDeclinedIsReported) {
    Ready();
    hub->ShowThorWeaponOfferScreen();
    EXPECT_TRUE(Shown("HammerOffer"));
    EXPECT_FALSE(Paused());
    Click("HammerOffer/Window/Accept");
    EXPECT_EQ(ads->log.Count("ShowAdsForThorWeapon"), 1);
    EXPECT_FALSE(Shown("HammerOffer"));

    hub->ShowCapAmericaWeaponOfferScreen();
    EXPECT_TRUE(Shown("ShieldOffer"));
    Click("ShieldOffer/Window/Decline");
    EXPECT_EQ(ads->log.Count("ShowAdsForCapAmericaWeapon"), 0);
    EXPECT_FALSE(Shown("ShieldOffer"));
    // Accepting adds no event of its own: the list holds two showings and one decline.
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"offer_thor_shown", "offer_captain_shown", "offer_captain_decline"}));

    // Once the reward was paid the offer stays away.
    PlayerPrefs::SetInt("ThorHammerOfferAccepted", 1);
    hub->ShowThorWeaponOfferScreen();
    EXPECT_FALSE(Shown("HammerOffer"));
    Click("HammerOffer/Window/Decline");  // hidden: no click lands
    // Still three events, so neither the refused showing nor the click on the hidden button was
    // reported.
    EXPECT_EQ(EventNames().size(), 3u);
}

}  // namespace
}  // namespace sky::test
