// The end of a level load, the loading label and the level-start countdown.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/anim/PlayableDirector.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/core/AssetDatabase.h"
#include "engine/ui/Image.h"
#include "flow/StartIntroHolder.h"
#include "flow/TutorialPhaseName.h"
#include "framework/EventSO.h"
#include "tests/ui/HubTestSupport.h"
#include "ui/BuffUIElement.h"

namespace sky::test {
namespace {

// Drives the hub through the end of a load and checks what the canvas shows. Tests call Load
// first, because hub and the canvas objects are used right after it, then set up prefs, stars, a
// hero or leftover screens and call SetLoadingProgress, OnLoadingFinished or StartCountdown.
// Results are read back by object name, from the hub's getters and from the recorded calls of the
// game and tutorial objects. The later intro fixture listens on the same level channel as the hub,
// so the order inside OnLoadingFinished decides which HUD elements stay hidden.
class HubLoading : public HubTest {};

struct ProgressCase {
    float progress;
    const char* label;  // empty: the call changes nothing
};

class LoadingProgress : public HubTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(LoadingProgress, ShowsTheScreenAndTheWholePercentInSinglePrecision) {
    const ProgressCase c = GetParam();
    Load();
    ASSERT_FALSE(Shown("Loading"));
    hub->SetLoadingProgress(c.progress);
    // A refused value must not even open the screen, so this branch checks the untouched state and
    // returns before the bar is compared.
    if (*c.label == '\0') {
        EXPECT_FALSE(Shown("Loading"));
        EXPECT_EQ(TextOf("Loading/Label"), "");
        return;
    }
    EXPECT_TRUE(Shown("Loading"));
    EXPECT_EQ(TextOf("Loading/Label"), c.label);
    EXPECT_FLOAT_EQ(Find("Loading/Bar").GetComponent<Image>()->fillAmount(), c.progress);
}

// The label truncates, so the precision of the product matters. 0.29f is stored just below 0.29:
// times 100 in double it is 28.9999992, which would print 28, while in float it rounds to 29.
// 0.57f and 0.7f behave the same way. NaN compares false with every number, so a guard that only
// asks whether the value is above one would let it through.
INSTANTIATE_TEST_SUITE_P(Hub, LoadingProgress,
                         ::testing::Values(ProgressCase{0.29f, "Loading...29%"}, ProgressCase{0.57f, "Loading...57%"},
                                           ProgressCase{0.7f, "Loading...70%"}, ProgressCase{0.99f, "Loading...99%"},
                                           ProgressCase{1.0f, "Loading...100%"}, ProgressCase{0.0f, "Loading...0%"},
                                           ProgressCase{1.01f, ""},
                                           ProgressCase{std::numeric_limits<float>::quiet_NaN(), ""}));

TEST_F(HubLoading, AValueAboveOneLeavesTheLastProgressStanding) {
    Load();
    hub->SetLoadingProgress(0.5f);
    // The value is dropped, not clamped: a clamp would move the label to 100% and fill the bar.
    hub->SetLoadingProgress(1.01f);
    EXPECT_EQ(TextOf("Loading/Label"), "Loading...50%");
    EXPECT_FLOAT_EQ(Find("Loading/Bar").GetComponent<Image>()->fillAmount(), 0.5f);
}

TEST_F(HubLoading, RaisesTheLevelChannelAfterTheLoadingScreenHidesAndBeforeTheHeroIsTaken) {
    Load();
    TestPlayerController& hero = AddHero();
    hub->SetLoadingProgress(0.9f);
    // Both flags start as true, the opposite of what is expected, so the test also fails if the
    // channel is not raised at all.
    bool loadingShownAtRaise = true;
    bool heroKnownAtRaise = true;
    auto* channel = AssetDatabase::Load<EventSO>("data/services/LevelLoadedEvent.json").Get();
    ASSERT_NE(channel, nullptr);
    // The lambda writes to locals by reference and they are read right after OnLoadingFinished, so
    // the raise has to happen inside that call and not on a later frame.
    channel->Subscribe(Callback<>::Bound(&hub->gameObject(), 7, [&] {
        loadingShownAtRaise = Shown("Loading");
        heroKnownAtRaise = static_cast<bool>(hub->hero());
    }));
    hub->OnLoadingFinished();
    EXPECT_FALSE(loadingShownAtRaise);
    EXPECT_FALSE(heroKnownAtRaise);
    EXPECT_EQ(hub->hero().Get(), &hero);
}

TEST_F(HubLoading, ShowsTheLevelHudAndSwitchesTheUnlockableButtonsByTheStoredFlags) {
    // Stored before Load so the hub finds it. Two flags are true and two false, which lets one
    // load cover both outcomes: the inventory and way buttons appear, the upgrades button and the
    // buffs holder stay hidden.
    PlayerPrefs::SetString("UIPanelsState",
                           R"({"spellsOnPanel":{"Ability1":10},"spellsInventoryUnlocked":true,)"
                           R"("upgradesUnlocked":false,"theWayUnlocked":true,"buffsHolderUnlocked":false})");
    Load();
    // Starts from the reverse of the expected result, with the HUD hidden and the vignette and
    // victory screen showing, so the load end has to switch both groups itself.
    hub->HideIngameUI();
    Find("Vignette").SetActive(true);
    Find("Victory").SetActive(true);
    AddHero();
    Step();
    hub->OnLoadingFinished();
    for (const char* shown : {"Coins", "Gems", "Stars", "Inputs", "SettingsButton", "Aim", "Quests", "InventoryButton",
                              "InventoryButton2", "WayButton", "HealthPanel"})
        EXPECT_TRUE(Shown(shown)) << shown;
    for (const char* hidden : {"UpgradesButton", "Buffs", "Vignette", "Victory", "Resources", "AchievementsButton"})
        EXPECT_FALSE(Shown(hidden)) << hidden;
    EXPECT_FLOAT_EQ(hub->nextInteractCheckTime(), Time::time() + 0.5f);
}

TEST_F(HubLoading, ReadyBonusTilesComeOnlyForBonusesWithoutATile) {
    Load();
    hub->OnLoadingFinished();  // no hero: no tiles
    EXPECT_FALSE(hub->BonusTile(TemporaryBonusType::EndlessMana));

    AddHero();
    hub->AddBuffIndication(TemporaryBonusType::EndlessMana, 30.0f, 180.0f);  // a bonus already running
    hub->OnLoadingFinished();
    // A ready tile is told from a running one by its numbers: 0 left of 180, with the ads icon
    // shown.
    for (TemporaryBonusType type : {TemporaryBonusType::MovementSpeed, TemporaryBonusType::EndlessHealth}) {
        BuffUIElement* tile = hub->BonusTile(type).Get();
        ASSERT_NE(tile, nullptr) << EnumToString(type);
        EXPECT_FLOAT_EQ(tile->timeLeftValue(), 0.0f);
        EXPECT_FLOAT_EQ(tile->fullTimeValue(), 180.0f);
        EXPECT_TRUE(tile->adsIcon->gameObject().activeSelf());
    }
    // The mana tile keeps its 30 instead of being reset to 0. With the two ready tiles that makes
    // the three children counted below; Debuff gets none.
    EXPECT_FLOAT_EQ(hub->BonusTile(TemporaryBonusType::EndlessMana)->timeLeftValue(), 30.0f);
    EXPECT_FALSE(hub->BonusTile(TemporaryBonusType::Debuff));
    EXPECT_EQ(Find("Buffs").transform().childCount(), 3);

    hub->OnLoadingFinished();  // the next load adds none
    EXPECT_EQ(Find("Buffs").transform().childCount(), 3);
}

TEST_F(HubLoading, LevelHintsSwitchedOffStayOffAtTheNextLoad) {
    Load();
    hub->DisableLevelHints();
    hub->OnLoadingFinished();
    EXPECT_FALSE(Shown("Quests"));
    EXPECT_FALSE(hub->IsLevelHintsEnabled());
    // One call comes from DisableLevelHints and the second from the load end, which applies the
    // switched-off state to the new level again.
    EXPECT_EQ(game->log.Count("HideLevelHints"), 2);
}

TEST_F(HubLoading, TheStarsLabelShowsTheStarsHeldAtLoadEndAndOnTheStarsChannel) {
    Load();
    // Changed after Load, so a label filled only at startup would not show 7.
    game->stars = 7;
    hub->OnLoadingFinished();
    EXPECT_EQ(TextOf("Stars/Count"), "7");
    game->stars = 8;
    hub->starsGainedEvent->Invoke();
    EXPECT_EQ(TextOf("Stars/Count"), "8");
}

// A first-launch intro in the level: it hides its elements on the level
// channel, which the hub raises before it shows the level's HUD.
class HubIntro : public HubTest {
protected:
    // Builds the intro on an inactive object and activates it last, so its components see the
    // channel, director, player and element list already set when they wake. Play on awake is off,
    // so activation alone does not run the timeline.
    StartIntroHolder& Intro(TestPlayerController& hero) {
        timeline.SetFixedDuration(1.0f);
        GameObject& go = GameObject::Create("Intro");
        go.SetActive(false);
        auto& director = go.AddComponent<PlayableDirector>();
        director.SetPlayOnAwake(false);
        director.SetPlayableAsset(&timeline);
        auto& intro = go.AddComponent<StartIntroHolder>();
        intro.sceneLoadingSOEvent = hub->sceneLoadingEvent;
        intro.introDirector = Ref<PlayableDirector>(&director);
        intro.player = Ref<PlayerController>(&hero);
        intro.tutorialPhaseToActivateAfterIntro = TutorialPhaseName::showJoystickTutor;
        intro.conflictingUIElements = {UIElementName::controls, UIElementName::aim};
        go.SetActive(true);
        return intro;
    }
    // A fixture member because the director keeps being played after Intro returns, and it is
    // given this object's address.
    TimelineAsset timeline;
};

TEST_F(HubIntro, TheIntrosElementsStayHiddenPastTheLevelHudUntilTheIntroEnds) {
    Load();
    TestPlayerController& hero = AddHero();
    Intro(hero);
    Step();  // the intro starts and waits for the channel

    hub->OnLoadingFinished();
    // Fifteen frames being three quarters of a one-second timeline puts a frame at 0.05 s. The
    // checks run on each frame, so an element that flashes on for a single frame is caught too.
    for (int frame = 0; frame < 15; ++frame) {  // three quarters of the intro
        Step();
        EXPECT_FALSE(Shown("Inputs")) << frame;
        EXPECT_FALSE(Shown("Aim")) << frame;
        EXPECT_TRUE(Shown("Coins")) << frame << ": the rest of the level HUD is shown";
        EXPECT_FALSE(hero.gameObject().activeSelf()) << frame;
    }
    EXPECT_TRUE(tutorial->log.Named("ActivateTutorialPhase").empty());

    // Brings the total to about 1.25 s, past the end of the one-second timeline.
    StepSeconds(0.5f);
    EXPECT_TRUE(Shown("Inputs"));
    EXPECT_TRUE(Shown("Aim"));
    EXPECT_TRUE(hero.gameObject().activeSelf());
    EXPECT_EQ(tutorial->log.Named("ActivateTutorialPhase"),
              std::vector<std::string>{"ActivateTutorialPhase(showJoystickTutor)"});
    EXPECT_FALSE(world->FindObjectOfType<StartIntroHolder>(true)) << "gone once played";
}

TEST_F(HubLoading, TheCountdownHidesTheControlsUntilItEndsAndThenRunsTheLevel) {
    Load();
    hub->StartCountdown();
    EXPECT_FALSE(Shown("Inputs"));
    EXPECT_TRUE(Shown("Countdown"));
    EXPECT_TRUE(hub->countdownDirector->isPlaying());
    // Halfway through the countdown the level must not run yet. The next wait brings the total to
    // 3.7 s, past the end signal.
    StepSeconds(1.5f);
    EXPECT_TRUE(Shown("Countdown/Two"));
    EXPECT_EQ(game->log.Count("RunLevel"), 0);
    StepSeconds(2.2f);  // the timeline's end signal calls the hub
    EXPECT_FALSE(Shown("Countdown"));
    EXPECT_FALSE(hub->countdownDirector->isPlaying());
    EXPECT_TRUE(Shown("Inputs"));
    EXPECT_EQ(game->log.Count("RunLevel"), 1);
}

}  // namespace
}  // namespace sky::test
