// Victory, death with the revive offer, lose and restart, and the hint popup,
// on a stepped clock.
#include <gtest/gtest.h>

#include <limits>

#include "engine/ui/Button.h"
#include "flow/QuestInfo.h"
#include "framework/PauseManager.h"
#include "ui/BaseUIElementView.h"
#include "tests/ui/HubTestSupport.h"
#include "ui/MissionComplete.h"
#include "ui/MissionResult.h"

namespace sky::test {
namespace {

// Presses the canvas's real buttons and moves the clock by hand, so a test can tell what runs in
// game time from what runs while the game is paused.
class HubFlow : public HubTest {
protected:
    // Zero and the smallest positive float both count as paused, so the test holds whichever of
    // the two the pause sets.
    bool Paused() const { return Time::timeScale() <= std::numeric_limits<float>::denorm_min(); }
    void Click(const std::string& path) { Find(path).GetComponent<Button>()->Press(); }
};

TEST_F(HubFlow, VictoryWithoutBonusShowsTheVictoryScreenPausedAndNextRestoresTheLevel) {
    Load();
    TestPlayerController& hero = AddHero();
    Step();
    hub->OnLoadingFinished();
    // Shown once and then hidden, the inventory button counts as unlocked. That is why it returns
    // after the victory screen, while the upgrades button, not unlocked here, stays hidden.
    hub->ChangeUIElementStates({UIElementName::inventoryButton}, true);  // unlocked earlier
    hub->ChangeUIElementStates({UIElementName::inventoryButton}, false);
    // Cleared so that the call list below holds only what showing the victory screen makes the
    // hero do.
    hero.log.Clear();

    hub->ShowVictoryScreen();
    EXPECT_TRUE(Paused());
    EXPECT_TRUE(Shown("Victory"));
    EXPECT_FALSE(Shown("Result"));
    EXPECT_FALSE(Shown("Inputs"));
    EXPECT_FALSE(Shown("Quests"));
    EXPECT_FALSE(Shown("Coins"));
    EXPECT_EQ(hero.log.calls, (std::vector<std::string>{"StopMagicCasting()"}));
    EXPECT_TRUE(game->IsResultScreenInProgress());
    EXPECT_EQ(game->log.Count("HideLevelHints"), 1);

    StepSeconds(5.0f);  // no star track: nothing fills, nothing closes by itself
    EXPECT_TRUE(Shown("Victory"));
    // Two presses are needed: the first leaves the screen open, and only the second closes it,
    // resumes the game and restores the HUD.
    Click("Victory/Next");  // the first click only arms the screen
    EXPECT_TRUE(Shown("Victory"));
    Click("Victory/Next");
    EXPECT_FALSE(Paused());
    EXPECT_FALSE(Shown("Victory"));
    EXPECT_FALSE(game->IsResultScreenInProgress());
    for (const char* shown : {"Inputs", "Coins", "Gems", "Stars", "SettingsButton", "Aim", "Quests", "Resources",
                              "InventoryButton"})
        EXPECT_TRUE(Shown(shown)) << shown;
    EXPECT_FALSE(Shown("UpgradesButton"));
    EXPECT_FALSE(Shown("Buffs"));  // shown, then switched by its flag
    EXPECT_EQ(EventNames().back(), "show_reward");
}

TEST_F(HubFlow, VictoryWithABonusShowsTheResultScreenFirstAndTheVictoryScreenWhenItCloses) {
    Load();
    QuestInfo quest;
    // A bonus above zero is what puts the result screen in front; the test above sets none and
    // goes straight to victory.
    quest.bonus = 50;
    hub->SetQuestInfo(&quest);
    hub->ShowVictoryScreen();  // no hero: no cast to stop
    EXPECT_TRUE(Paused());
    EXPECT_TRUE(Shown("Result"));
    EXPECT_FALSE(Shown("Victory"));
    hub->missionResultScreen->Close();
    // The bonus is paid at once on Close, before the closing timer has run.
    EXPECT_EQ(game->log.Named("AddSoftCurrency"), (std::vector<std::string>{"AddSoftCurrency(50)"}));
    // The extra frame carries the clock past the timer's end, so the check does not hang on
    // rounding.
    StepSeconds(hub->missionResultScreen->timerMissionResultClosingMax + kFrame);  // real time: it runs paused
    EXPECT_FALSE(Shown("Result"));
    EXPECT_TRUE(Shown("Victory"));
    EXPECT_TRUE(Paused());
}

// The counters show which action ran and how often, and the event list shows that a repeated call
// while the screen is open is not a second death.
TEST_F(HubFlow, DeathWithAnAdOffersTheReviveOnceAndBothButtonsCloseTheScreen) {
    Load();
    int revived = 0, lost = 0;
    GameObject& owner = GameObject::Create("Hero actions");
    auto revive = Callback<>::Bound(&owner, 1, [&] { ++revived; });
    auto loseAll = Callback<>::Bound(&owner, 2, [&] { ++lost; });

    hub->ShowDeathScreen(revive, loseAll);
    EXPECT_TRUE(Shown("Death"));
    EXPECT_FALSE(Paused());
    hub->ShowDeathScreen(revive, loseAll);  // ignored while shown
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"player_died"}));

    Click("Death/Revive");
    EXPECT_FALSE(Shown("Death"));
    EXPECT_EQ(revived, 1);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(EventNames().back(), "player_died_choosed_revived");

    // A second death replaces the hub's listeners and keeps the screen's own.
    int lostSecond = 0;
    // A different lose action is passed, so a listener left from the first death would show up as
    // lost becoming 1.
    hub->ShowDeathScreen(revive, Callback<>::Bound(&owner, 3, [&] { ++lostSecond; }));
    EXPECT_TRUE(Shown("Death"));
    Click("Death/LoseAll");
    EXPECT_FALSE(Shown("Death"));
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(lostSecond, 1);
    EXPECT_EQ(revived, 1);
    // One listener from the hub and one of the screen's own. A third would mean that the second
    // death added its listener without removing the old one.
    EXPECT_EQ(hub->getLoseButton->onClick.runtimeListenerCount(), 2u);
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"player_died", "player_died_choosed_revived", "player_died",
                                                      "player_died_choosed_lose_all"}));
}

TEST_F(HubFlow, DeathWithoutAnAdLosesAtOnce) {
    Load();
    ads->adAvailable = false;
    int lost = 0;
    GameObject& owner = GameObject::Create("Hero actions");
    // Two deaths in a row: the first must not leave a shown state behind that would make the hub
    // ignore the second.
    for (int death = 0; death < 2; ++death)
        hub->ShowDeathScreen(Callback<>::Bound(&owner, 1, [] {}), Callback<>::Bound(&owner, 2, [&] { ++lost; }));
    EXPECT_FALSE(Shown("Death"));
    EXPECT_EQ(lost, 2);
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"player_died", "player_died"}));
    hub->ShowDeathScreen(Callback<>(), Callback<>());  // no actions given: nothing to run
}

TEST_F(HubFlow, TheLoseScreenWaitsInGameTimeAndRestartReloadsTheLevel) {
    Load();
    auto* pause = world->FindObjectOfType<PauseManager>();
    hub->ShowLoseScreenDelayed(1.0f);
    pause->PauseGame();
    // Three seconds is well past the delay of one, but the game is paused, so none of it counts.
    // After resuming, 0.9 s is still too early and 0.9 + 0.2 = 1.1 s is enough.
    StepSeconds(3.0f);
    EXPECT_FALSE(Shown("Lose"));
    pause->ResumeGame();
    StepSeconds(0.9f);
    EXPECT_FALSE(Shown("Lose"));
    StepSeconds(0.2f);
    EXPECT_TRUE(Shown("Lose"));
    EXPECT_FALSE(Paused());
    for (const char* hidden : {"Aim", "Coins", "Stars", "Gems", "Resources", "SettingsButton", "Quests",
                               "InventoryButton", "AchievementsButton", "WayButton", "UpgradesButton", "Buffs", "Inputs"})
        EXPECT_FALSE(Shown(hidden)) << hidden;

    Click("Lose/Restart");
    EXPECT_EQ(game->log.Named("RestartLevel"), (std::vector<std::string>{"RestartLevel(true)"}));
    // The lose screen goes away and the inputs return in the same press, without a frame in
    // between.
    EXPECT_FALSE(Shown("Lose"));
    EXPECT_FALSE(Shown("Victory"));
    EXPECT_TRUE(Shown("Inputs"));
}

class LoseDelay : public HubFlow, public ::testing::WithParamInterface<float> {};

// NaN and infinity are the cases to watch: a plain countdown with either would not end, so the
// screen has to show within one frame.
TEST_P(LoseDelay, ANegativeOrNonFiniteDelayMeansNow) {
    Load();
    hub->ShowLoseScreenDelayed(GetParam());
    Step();
    EXPECT_TRUE(Shown("Lose"));
}

INSTANTIATE_TEST_SUITE_P(Hub, LoseDelay,
                         ::testing::Values(0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN(),
                                           std::numeric_limits<float>::infinity()));

TEST_F(HubFlow, TheHintPopupPausesAndHidesTheLevelHints) {
    Load();
    GameObject& hint = GameObject::Create("LevelHint");
    // Switched off while the view is added, so that viewType is already set when the object
    // becomes active.
    hint.SetActive(false);
    hint.AddComponent<BaseUIElementView>().viewType = UIElementName::levelHint;
    hint.SetActive(true);
    hub->ShowHintPopup("Hold the button to fly", nullptr);
    EXPECT_TRUE(Shown("HintPopup"));
    EXPECT_EQ(TextOf("HintPopup/Text"), "Hold the button to fly");
    EXPECT_FALSE(hint.activeSelf());
    EXPECT_TRUE(Paused());
    // Hiding the popup also ends the pause that showing it began.
    hub->HideHintPopup();
    EXPECT_FALSE(Shown("HintPopup"));
    EXPECT_FALSE(Paused());
}

}  // namespace
}  // namespace sky::test
