// The shipped main canvas, headless, driven by pointer input through the UI
// event system: screen buttons admitted and refused by the tutorial, the
// settings panel, both death buttons and a second death, restart, the hint
// popup and a ready bonus tile tapped with the movement joystick held.
#include <gtest/gtest.h>

#include <limits>

#include "framework/InputManager.h"
#include "tests/ui/MainCanvasTestSupport.h"
#include "ui/BuffUIElement.h"

namespace sky::test {
namespace {

// Loads the main canvas with a hero once per test, then clicks objects by their path and checks
// what shows, whether the game is paused, and what the test doubles logged. The logs of sound,
// game and ads matter as much as the visible state, since they show that a refused press had no
// side effect and an accepted one acted once. The touch fixture at the end reuses this set-up with
// the mobile input and feeds the event system its pointer frames by hand, which allows two fingers
// at a time.
class MainCanvasClicks : public MainCanvasTest {
protected:
    void SetUp() override {
        MainCanvasTest::SetUp();
        hero = &LoadCanvasAfterALevelLoad();
        input = world->FindObjectOfType<InputManager>();
    }
    // No press on the canvas reaches a skill, jump or kick channel.
    void ExpectNoActionRaised() {
        for (InputType t : {InputType::Jump, InputType::Kick, InputType::Ability1, InputType::Ability2})
            EXPECT_EQ(input->FindChannel(t)->GetLastValue(), 0.0f) << EnumToString(t);
    }

    TestPlayerController* hero = nullptr;
    InputManager* input = nullptr;
};

TEST_F(MainCanvasClicks, TheLoadingScreenIsGoneAndTheLevelHudShows) {
    EXPECT_FALSE(Shown("LoadingScreen"));
    for (const char* shown : {"Controls", "Aim", "HealthPanel", "Stars", "Gems", "ScreenButtons/SettingsButton",
                              "ScreenButtons/AchievementsButton", "QuestsHolder"})
        EXPECT_TRUE(Shown(shown)) << shown;
    // These stay hidden after a plain level load; a test that needs one turns it on with
    // ChangeUIElementStates first.
    for (const char* locked : {"ScreenButtons/InventoryButton", "ScreenButtons/UpgradesButton",
                               "ScreenButtons/TheWayButton", "Buffs"})
        EXPECT_FALSE(Shown(locked)) << locked;
}

TEST_F(MainCanvasClicks, TheInventoryButtonOpensItsScreenOnlyWhenTheTutorialAdmitsTheTap) {
    hub->ChangeUIElementStates({UIElementName::inventoryButton}, true);
    Step();
    // With the mask up and no element allowed yet, the tap has to be refused, and the click sound
    // is held back with it.
    tutorial->maskUp = true;
    Click("ScreenButtons/InventoryButton");
    EXPECT_FALSE(Shown("SpellsInventory"));
    EXPECT_EQ(sound->log.Count("PlayClip"), 0);

    // The mask stays up. Only the element named here gets through, so the same click now opens the
    // screen and plays the first sound.
    tutorial->allowedElements = {UIElementName::inventoryButton};
    Click("ScreenButtons/InventoryButton");
    EXPECT_TRUE(Shown("SpellsInventory"));
    EXPECT_TRUE(hub->IsAnyScreenOpened());
    EXPECT_EQ(sound->log.Count("PlayClip"), 1);
    // Close is not in the allowed list and the mask is still up, yet the press works and plays the
    // second sound.
    Click("SpellsInventory/Window/Close");
    EXPECT_FALSE(Shown("SpellsInventory"));
    EXPECT_EQ(sound->log.Count("PlayClip"), 2);
    ExpectNoActionRaised();
}

TEST_F(MainCanvasClicks, TheSettingsButtonOpensThePanelPausedAndItsCloseResumes) {
    Click("ScreenButtons/SettingsButton");
    EXPECT_TRUE(Shown("Settings/Main"));
    EXPECT_TRUE(Paused());
    EXPECT_FALSE(Shown("Controls"));  // the panel's conflicting views
    EXPECT_TRUE(hub->IsAnyScreenOpened());
    // Closing has to undo both effects of opening: the pause and the hidden controls.
    Click("Settings/Main/Window/Close");
    EXPECT_FALSE(Shown("Settings/Main"));
    EXPECT_FALSE(Paused());
    EXPECT_TRUE(Shown("Controls"));
    ExpectNoActionRaised();
}

TEST_F(MainCanvasClicks, BothDeathButtonsCloseTheScreenSoASecondDeathIsOfferedAgain) {
    int revived = 0, lost = 0;
    // Each callback raises its own counter, so a button wired to the wrong one shows up as a wrong
    // count.
    auto revive = Callback<>::Bound(hero, 1, [&] { ++revived; });
    auto loseAll = Callback<>::Bound(hero, 2, [&] { ++lost; });
    hub->ShowDeathScreen(revive, loseAll);
    Step();
    Click("DeathScreen/Revive");
    EXPECT_FALSE(Shown("DeathScreen"));
    EXPECT_EQ(revived, 1);

    // This call only works because Revive closed the screen. Had it stayed open, the second death
    // would be ignored like the repeated call below.
    hub->ShowDeathScreen(revive, loseAll);
    EXPECT_TRUE(Shown("DeathScreen"));
    hub->ShowDeathScreen(revive, loseAll);  // ignored while it shows
    Step();
    Click("DeathScreen/LoseAll");
    EXPECT_FALSE(Shown("DeathScreen"));
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(revived, 1);
    // Three calls to ShowDeathScreen leave two "player_died" events, because the call made while
    // the screen shows sends none. The names are compared letter by letter, so "choosed" has to
    // stay as it is.
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"player_died", "player_died_choosed_revived", "player_died",
                                                      "player_died_choosed_lose_all"}));
}

TEST_F(MainCanvasClicks, RestartOnTheLoseScreenReloadsTheLevel) {
    hub->ShowLoseScreenDelayed(0.0f);
    Step();
    EXPECT_TRUE(Shown("LoseScreen"));
    Click("LoseScreen/Restart");
    // Compares the whole list, so a second restart from the same click would fail too.
    EXPECT_EQ(game->log.Named("RestartLevel"), (std::vector<std::string>{"RestartLevel(true)"}));
    EXPECT_FALSE(Shown("LoseScreen"));
    EXPECT_TRUE(Shown("Controls"));
}

TEST_F(MainCanvasClicks, TheHintPopupClosesWithItsButtonAndResumes) {
    // No sprite is passed, so the popup has to open and close without a picture.
    hub->ShowHintPopup("Touch a spell button to cast", nullptr);
    EXPECT_TRUE(Paused());
    Step();
    Click("HintPopup/Window/Ok");
    EXPECT_FALSE(Shown("HintPopup"));
    EXPECT_FALSE(Paused());
}

TEST_F(MainCanvasClicks, AWinPausesUntilNextAndNextBringsTheHudBack) {
    hub->ShowVictoryScreen();
    EXPECT_TRUE(Paused());
    EXPECT_FALSE(Shown("Controls"));
    Step();
    Click("VictoryScreen/Window/Next");  // no track reward ahead: the first click arms the screen
    EXPECT_TRUE(Shown("VictoryScreen"));
    Click("VictoryScreen/Window/Next");
    EXPECT_FALSE(Paused());
    EXPECT_FALSE(Shown("VictoryScreen"));
    for (const char* shown : {"Controls", "Aim", "Coins", "Gems", "Stars", "QuestsHolder", "ScreenButtons/SettingsButton"})
        EXPECT_TRUE(Shown(shown)) << shown;
    // Bringing the HUD back is not enough: the game must also stop reporting a result screen in
    // progress.
    EXPECT_FALSE(game->IsResultScreenInProgress());
}

TEST_F(MainCanvasClicks, TheLevelLabelPopsOnALevelUp) {
    Transform& label = Find("ExperienceBar/LevelBadge/Level").transform();
    hub->OnPlayerLevelUp();
    Step(4);  // 0.2 s into the label's "ScaleAnim" state
    EXPECT_GT(label.localScale().x, 1.3f);
    // Together with the first four frames this is 0.8 s after the level-up, by which time the
    // label has to be back at its normal size.
    Step(12);
    EXPECT_NEAR(label.localScale().x, 1.0f, 1e-3f);
}

class MainCanvasTouch : public MainCanvasClicks {
protected:
    void SetUp() override {
        // Set ahead of the base set-up because the canvas is loaded in there; afterwards it would
        // come too late for that load.
        mobile_ = true;  // the touch module: the joystick is live
        MainCanvasClicks::SetUp();
    }
};

TEST_F(MainCanvasTouch, AReadyTileAsksForItsAdOnlyOnceTheJoystickIsReleased) {
    BuffUIElement& tile = *hub->BonusTile(TemporaryBonusType::EndlessMana).Get();
    hub->ChangeUIElementStates({UIElementName::buffs}, true);
    Step();
    // Read after the buffs are shown and a frame has passed, then used for both taps, so the
    // joystick is the only difference between them.
    const Vector3 tileAt = tile.transform().position();
    EventSystem& events = *EventSystem::current();

    // Finger 0 holds the joystick pushed to the right.
    const Vector2 stick = Centre("Controls/Joystick");
    events.ProcessFrame(PointerFrame().AddTouch(0, stick, TouchPhase::Began));
    events.ProcessFrame(PointerFrame().AddTouch(0, stick + Vector2(80, 0), TouchPhase::Moved));
    Step();
    // Proves that the joystick is really held. Without this, the refused tap below would say
    // nothing about it.
    EXPECT_GT(input->FindChannel(InputType::HorizontalMove)->GetLastValue(), 0.0f);

    // Finger 1 taps the tile meanwhile: nothing.
    events.ProcessFrame(PointerFrame()
                            .AddTouch(0, stick + Vector2(80, 0), TouchPhase::Stationary)
                            .AddTouch(1, {tileAt.x, tileAt.y}, TouchPhase::Began));
    // Finger 0 is sent again in this frame as in the one before, so the joystick stays pushed
    // while finger 1 presses and lifts.
    events.ProcessFrame(PointerFrame()
                            .AddTouch(0, stick + Vector2(80, 0), TouchPhase::Stationary)
                            .AddTouch(1, {tileAt.x, tileAt.y}, TouchPhase::Ended));
    Step();
    EXPECT_EQ(ads->log.Count("RequestRewardedAd"), 0);

    // Released: the same tap asks for the ad named by the bonus.
    events.ProcessFrame(PointerFrame().AddTouch(0, stick + Vector2(80, 0), TouchPhase::Ended));
    Step();
    // The release has to reach the input before the second tap, or the tile would still be
    // refusing.
    EXPECT_EQ(input->FindChannel(InputType::HorizontalMove)->GetLastValue(), 0.0f);
    Tap(1, {tileAt.x, tileAt.y});
    Step();
    // Exactly one request in the list also shows that the earlier tap was dropped and not kept for
    // later.
    EXPECT_EQ(ads->log.Named("RequestRewardedAd"), (std::vector<std::string>{"RequestRewardedAd(EndlessMana)"}));
    EXPECT_FALSE(ads->lastHadDismiss);
}

}  // namespace
}  // namespace sky::test
