// The level flow: levels by number and by name, the loading routine, level
// initialisation, restart, next level, the win countdown, difficulty and the
// stars a level offers.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/storage/JsonRecord.h"
#include "engine/render/RenderSettings.h"
#include "hero/IceCube.h"
#include "tests/flow/GameControllerTestSupport.h"
#include "world/LevelHintText.h"

namespace sky::test {
namespace {

int LoadedCopies(World& w, const std::string& name) {
    SceneManager& sm = w.System<SceneManager>();
    int n = 0;
    for (int i = 0; i < sm.sceneCount(); ++i)
        if (sm.GetSceneAt(i)->name() == name) ++n;
    return n;
}

// The other fields keep their defaults. The result has to be passed to Store before the boot to
// have an effect.
std::string RecordWithLevelNumber(int number) {
    PlayerSaves saves;
    saves.currentLevelNumber = number;
    return ToJson(saves);
}

// --- Levels by number --------------------------------------------------------------

struct NumberCase {
    // With repeating false the test empties the repeating list, so numbers past the main list must
    // wrap around in it.
    int number;
    bool repeating;
    const char* scene;
};

class LevelByNumberTest : public GameControllerTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(LevelByNumberTest, LoadsTheSceneOfTheNumberAndStoresTheNumber) {
    const NumberCase c = GetParam();
    // Emptied before the boot, because the first load already picks its scene from these lists.
    if (!c.repeating) levelsAsset->repeatingLevelsList.clear();
    Store(RecordWithLevelNumber(c.number));
    BootAndLoad();
    EXPECT_EQ(game->GetCurrentLevelName(), c.scene);
    EXPECT_EQ(LoadedCopies(*world, c.scene), 1);
    EXPECT_EQ(game->GetCurrentLevelNumber(), c.number);
    // The comma closes the number, so a search for 1 does not match 10 or 12.
    EXPECT_NE(Stored().find("\"currentLevelNumber\":" + std::to_string(c.number) + ","), std::string::npos);
}

// Numbers 0 to 2 pick from the main list. Beyond it, number minus 3 cycles through the repeating
// list, so 3, 4 and 5 give R1, R2 and R1. Without that list the number wraps by three: 4 gives
// LevelB and 5 gives LevelC.
INSTANTIATE_TEST_SUITE_P(Numbers, LevelByNumberTest,
                         ::testing::Values(NumberCase{0, true, "LevelA"}, NumberCase{1, true, "LevelB"},
                                           NumberCase{2, true, "LevelC"}, NumberCase{3, true, "R1"},
                                           NumberCase{4, true, "R2"}, NumberCase{5, true, "R1"},
                                           NumberCase{4, false, "LevelB"}, NumberCase{5, false, "LevelC"}));

struct DifficultyCase {
    int number;
    float modifier;
};

class DifficultyTest : public GameControllerTest, public ::testing::WithParamInterface<DifficultyCase> {};

TEST_P(DifficultyTest, GrowsEveryHalfRoundOfTheLevelList) {
    Store(RecordWithLevelNumber(GetParam().number));
    // Boot is enough here: the modifier follows from the stored number and the level list, with no
    // level loaded.
    Boot();
    EXPECT_FLOAT_EQ(game->GetDifficultyModifier(), GetParam().modifier);
}

// Half a round of three levels is 1.5, and the values agree with 1 plus the whole part of number /
// 1.5. Number 2 gives 1 + 1 = 2, and number 5 gives 1 + 3 = 4.
INSTANTIATE_TEST_SUITE_P(ThreeLevels, DifficultyTest,
                         ::testing::Values(DifficultyCase{0, 1}, DifficultyCase{1, 1}, DifficultyCase{2, 2},
                                           DifficultyCase{3, 3}, DifficultyCase{4, 3}, DifficultyCase{5, 4}));

TEST_F(GameControllerTest, AnEmptyLevelListRefusesLoadsByNumber) {
    levelsAsset->levelsList.clear();
    // Captured before the boot, so the message is caught whether it comes from the boot or from
    // the first frames.
    LogCapture log;
    Boot();
    world->StepFrames(3);
    EXPECT_TRUE(log.Contains("level list is empty"));
    EXPECT_FALSE(game->IsLevelLoadingStarted());
    EXPECT_EQ(game->GetCurrentLevelName(), "");
    // An empty list has no round to divide by, so the modifier stays at 1.
    EXPECT_FLOAT_EQ(game->GetDifficultyModifier(), 1.0f);
}

// --- Levels by name ----------------------------------------------------------------

TEST_F(GameControllerTest, ASceneOutsideTheListAdvancesTheNumberUnlessItIsARespawn) {
    BootAndLoad();
    // Portal is not in the level list, so reaching it counts as progress and moves the number from
    // 0 to 1.
    game->LoadLevel("Portal", false);
    RunUntilLoaded();
    EXPECT_EQ(game->GetCurrentLevelNumber(), 1);
    EXPECT_EQ(quests->log.Named("OnAreaReached").back(), "OnAreaReached(Portal)");

    // A restart reloads by name as well, and here the number must stay at 1, or each death in
    // Portal would advance the game.
    game->RestartLevel(true);
    RunUntilLoaded();
    EXPECT_EQ(game->GetCurrentLevelName(), "Portal");
    EXPECT_EQ(game->GetCurrentLevelNumber(), 1);
    EXPECT_EQ(LoadedCopies(*world, "Portal"), 1);
    EXPECT_EQ(LoadedCopies(*world, "LevelA"), 0);
    EXPECT_EQ(quests->log.Named("OnAreaReached").back(), "OnAreaReached(Portal)") << "restarts report the area too";
}

TEST_F(GameControllerTest, ALoadByNameWhileOneRunsIsDropped) {
    Boot();
    world->Step();  // the first load is running
    ASSERT_TRUE(game->IsLevelLoadingStarted());
    game->LoadLevel("LevelB", false);
    RunUntilLoaded();
    EXPECT_EQ(game->GetCurrentLevelName(), "LevelA");
    // The whole list is compared, so the dropped request may not even report its area.
    EXPECT_EQ(quests->log.Named("OnAreaReached"), std::vector<std::string>{"OnAreaReached(LevelA)"});
    EXPECT_EQ(LoadedCopies(*world, "LevelB"), 0);
    EXPECT_EQ(game->GetCurrentLevelNumber(), 0);
}

TEST_F(GameControllerTest, ALoadByNumberWhileOneRunsStillStoresTheNumber) {
    Boot();
    world->Step();
    // Loading by number stores the number before the running load turns the request down. The
    // number is therefore 2 while the scene that finishes loading is LevelA.
    game->LoadLevel(2);
    EXPECT_EQ(game->GetCurrentLevelNumber(), 2);
    RunUntilLoaded();
    EXPECT_EQ(game->GetCurrentLevelName(), "LevelA");
}

TEST_F(GameControllerTest, ASceneTheIndexLacksIsRefusedBeforeAnythingChanges) {
    BootAndLoad();
    drops->log.Clear();
    quests->log.Clear();
    LogCapture log;
    game->LoadLevel("Nowhere", false);
    EXPECT_TRUE(log.Contains("Nowhere"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_FALSE(game->IsLevelLoadingStarted());
    // A few frames would bring out an unload or a report that was merely delayed.
    world->StepFrames(5);
    EXPECT_EQ(game->GetCurrentLevelName(), "LevelA");
    EXPECT_EQ(LoadedCopies(*world, "LevelA"), 1);
    EXPECT_EQ(game->GetCurrentLevelNumber(), 0);
    EXPECT_TRUE(drops->log.calls.empty());
    EXPECT_TRUE(quests->log.calls.empty());
    ASSERT_NE(Hero(), nullptr) << "the level's hero is still there";
}

TEST_F(GameControllerTest, AFailedLoadEndsTheRoutineAndALaterLoadWorks) {
    BootAndLoad();
    LogCapture log;
    // Unlike a scene the index lacks, this one gets as far as the loading routine and fails there.
    game->LoadLevel("Broken", true);
    RunUntilLoaded();
    EXPECT_GE(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("Broken"));
    // Interstitials are switched off when a load starts, so a failed load has to switch them on
    // again too.
    EXPECT_EQ(ads->log.Named("TogglePermissionInterstitial").back(), "TogglePermissionInterstitial(true)");

    // Loads by name are dropped while one is running, so LevelB arriving shows that the failed
    // load cleared its running state.
    game->LoadLevel("LevelB", false);
    RunUntilLoaded();
    EXPECT_EQ(LoadedCopies(*world, "LevelB"), 1);
    ASSERT_NE(Hero(), nullptr);
}

// --- The loading routine and initialisation --------------------------------------------

TEST_F(GameControllerTest, LoaderFillsInTwoStagesThenWaitsHalfASecondOfRealTime) {
    Boot();
    // With game time at a standstill, the loader finishes only if it measures real time. The scale
    // is expected to be back at 1 at the end.
    Time::SetTimeScale(0.0f);  // a paused game still loads
    std::vector<std::string> progress;
    int fullAt = -1, finishedAt = -1;
    // The cap of 200 frames, 20 seconds, makes a stuck load fail the check below instead of
    // hanging the test.
    for (int frame = 0; frame < 200 && finishedAt < 0; ++frame) {
        world->Step();
        progress = ui->log.Named("SetLoadingProgress");
        // The log keeps growing, so just the first frame on which the bar is full is recorded.
        if (fullAt < 0 && !progress.empty() && progress.back() == "SetLoadingProgress(1)") fullAt = frame;
        if (ui->log.Count("OnLoadingFinished") > 0) finishedAt = frame;
    }
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    ASSERT_GE(finishedAt, 0);
    // 0.5 / 0.1 makes 5 frames, and one more is allowed for rounding.
    EXPECT_GE(finishedAt - fullAt, 5) << "0.5 s of real time at 0.1 s a frame";
    EXPECT_LE(finishedAt - fullAt, 6);

    std::vector<float> values;
    // Takes the text after the bracket. The conversion stops at the closing one, so
    // "SetLoadingProgress(0.2)" gives 0.2.
    for (const std::string& c : progress) values.push_back(std::stof(c.substr(c.find('(') + 1)));
    ASSERT_GE(values.size(), 3u);
    EXPECT_EQ(values.front(), 0.0f);
    EXPECT_EQ(values.back(), 1.0f);
    // The first stage runs for its 3 s limit: the scene's progress stops at 0.9
    // while activation is held, so the bar never comes near 0.85 by then.
    const auto firstStageEnd = std::adjacent_find(values.begin() + 1, values.end(), [](float a, float b) {
        // The second stage moves 0.2 a frame, so the first jump above 0.15 marks where the slower
        // first stage ended. The search skips the initial zero.
        return b - a > 0.15f;
    });
    ASSERT_NE(firstStageEnd, values.end());
    const auto firstStageFrames = std::distance(values.begin() + 1, firstStageEnd + 1);
    EXPECT_NEAR(static_cast<double>(firstStageFrames), 30.0, 2.0) << "3 s at 0.1 s a frame";
    EXPECT_LT(*firstStageEnd, 0.85f);
    // The bar may stand still but must not go back, also where the stages meet.
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    // The second stage: 2 per second up to full.
    for (auto it = firstStageEnd; it + 1 < values.end() - 1 && *(it + 1) < 1.0f; ++it)
        EXPECT_NEAR(*(it + 1) - *it, 0.2f, 1e-4f);

    // Compares the complete ad log: banner and interstitials go off before the service is
    // initialised, and both come back at the end of the load.
    EXPECT_EQ(ads->log.calls,
              (std::vector<std::string>{"ToggleBannerVisibility(false)", "TogglePermissionInterstitial(false)",
                                        "InitializationAds()", "ToggleBannerVisibility(true)",
                                        "TogglePermissionInterstitial(true)"}))
        << "the first load starts before the ad service";
}

TEST_F(GameControllerTest, StartSendsLoadingStartThenTheLevelEventsInOrder) {
    BootAndLoad();
    const auto names = EventNames();
    std::vector<std::string> flow;
    // Other events may lie between these four, so they are filtered out and just the relative
    // order is checked.
    for (const std::string& n : names)
        if (n == "loading_start" || n == "level_started" || n == "loading_finish" || n == "session_start")
            flow.push_back(n);
    EXPECT_EQ(flow, (std::vector<std::string>{"loading_start", "level_started", "loading_finish", "session_start"}));
    EXPECT_EQ(game->GetCurrentInventorySize(), GameController::StartInventorySize);
}

TEST_F(GameControllerTest, InitialisationRunsItsStepsInOrder) {
    CallLog order;
    BootAndLoad();
    // The wood and the bonus are carried into the next level, which gives its initialisation a
    // resource, a fill state and a buff to restore. Steps 7, 8, 10 and 11 depend on them.
    game->AddResource(DropType::Wood, 3);
    game->ApplyTemporaryBonus(TemporaryBonusType::EndlessHealth);
    // The new hero is created during the load, so its log cannot be hooked up from here. The
    // static pointer has each new hero mirror its calls into the shared order.
    TestPlayerController::mirrorNewHeroesTo = &order;
    game->LoadLevel("LevelB", false);
    world->Step();  // the old level is gone
    // Mirroring starts after the old level is gone, so calls made while leaving it do not get into
    // the list.
    ui->log.MirrorTo(order, "ui.");
    quests->log.MirrorTo(order, "quests.");
    enemies->log.MirrorTo(order, "enemies.");
    RunUntilLoaded();
    // The pointer is static and the log is local, so it must be cleared before this test ends or
    // later heroes would write to a dead object.
    TestPlayerController::mirrorNewHeroesTo = nullptr;

    std::vector<std::string> steps;
    // The hero's own start equips the stored spell; not a step of the initialisation.
    for (const std::string& c : order.calls)
        if (c.rfind("ui.SetLoadingProgress", 0) != 0 && c.rfind("ui.OnLoadingFinished", 0) != 0 &&
            c.rfind("hero.EquipArm", 0) != 0)
            steps.push_back(c);
    // Stops here on a different count, because the checks below index the steps directly.
    ASSERT_EQ(steps.size(), 12u) << fmt::format("{}", fmt::join(steps, "\n"));
    EXPECT_EQ(steps[0], "hero.Respawn(false)");
    EXPECT_EQ(steps[1], "ui.SetHealthValue(100, 100)");  // the respawned hero's full health and mana
    EXPECT_EQ(steps[2], "ui.SetManaValue(1)");
    EXPECT_EQ(steps[3], "ui.ChangeUIElementStates(coins gems starsLabel, true)");
    EXPECT_EQ(steps[4], "ui.EnableInputs(true)");
    EXPECT_EQ(steps[5], "ui.RefreshExperienceBar(1, 0, 500, true)");
    EXPECT_EQ(steps[6], "quests.Init()");
    EXPECT_EQ(steps[7], "ui.OnResourceAmountChanged(Wood, 3)");
    EXPECT_EQ(steps[8], "ui.SetInventoryFillInfo(999997, 1000000)");
    // The three units of wood are counted again in the new level: 1000000 - 3.
    EXPECT_EQ(steps[9], "enemies.CountEnemiesOnLevel()");
    // Just the start of the text is compared, which leaves the rest of the arguments open.
    EXPECT_EQ(steps[10].rfind("ui.AddBuffIndication(EndlessHealth, ", 0), 0u) << steps[10];
    EXPECT_EQ(steps[11], "hero.ApplyTemporaryBonus(EndlessHealth)");
    EXPECT_NE(Stored().find("\"sessionNumber\":3"), std::string::npos) << "one more per initialisation";
}

TEST_F(GameControllerTest, TheNewLevelsHeroIsRespawnedNotTheOldOne) {
    BootAndLoad();
    TestPlayerController* first = Hero();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->log.Named("Respawn"), std::vector<std::string>{"Respawn(false)"});
    EXPECT_TRUE(first->AreInputsActive());
    // The Ref turns false when its object is destroyed. The plain pointer would dangle after the
    // next load and could not be tested.
    const Ref<TestPlayerController> old(first);

    game->LoadLevel("LevelB", false);
    RunUntilLoaded();
    TestPlayerController* second = Hero();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(old) << "the old hero went with its level";
    EXPECT_EQ(second->log.Named("Respawn"), std::vector<std::string>{"Respawn(false)"});
    EXPECT_TRUE(second->AreInputsActive());
    EXPECT_FLOAT_EQ(second->transform().position().x, 2.0f) << "on LevelB's start pose";
}

TEST_F(GameControllerTest, TheLevelReadyChannelIsRaisedWhileTheLoadStillCounts) {
    Boot();
    ChannelCounter& counter = Add<ChannelCounter>("Counter");
    counter.Listen(*levelReady);
    bool loadingAtRaise = false;
    // A second listener on the same channel reads the loading state at the very moment of the
    // raise.
    levelReady->Subscribe(
        Callback<>::Bound(&counter, 1, [this, &loadingAtRaise] { loadingAtRaise = game->IsLevelLoadingStarted(); }));
    RunUntilLoaded();
    EXPECT_EQ(counter.raised, 1);
    // Since the load still counts as running, a load by name requested from such a listener would
    // be dropped.
    EXPECT_TRUE(loadingAtRaise);
}

TEST_F(GameControllerTest, LightSettingsFollowTheTitleThenTheSceneName) {
    // Both entries use the same scene and differ in title, so the scene name alone cannot tell
    // them apart. The Day entry keeps the default light.
    levelsAsset->levelsList = {Level("LevelA", "Day"), Level("LevelA", "Night")};
    levelsAsset->levelsList[1].lightSettings.enableFog = true;
    levelsAsset->levelsList[1].lightSettings.isGradientAmbient = true;
    levelsAsset->levelsList[1].lightSettings.skyColor = Color(0.1f, 0.2f, 0.3f, 1);
    Store(RecordWithLevelNumber(1));
    BootAndLoad();
    EXPECT_TRUE(RenderSettings::Current().fog) << "chosen by number: the Night title";
    EXPECT_EQ(RenderSettings::Current().fogMode, FogMode::Linear);
    EXPECT_EQ(RenderSettings::Current().ambientMode, AmbientMode::Trilight);
    EXPECT_FLOAT_EQ(RenderSettings::Current().ambientSkyColor.b, 0.3f);

    // The restart finds the level by scene name, which matches Day first. Fog and gradient must be
    // reset, not just left from Night.
    game->RestartLevel(true);
    RunUntilLoaded();
    EXPECT_FALSE(RenderSettings::Current().fog) << "a restart clears the title: the first entry of the scene";
    EXPECT_EQ(RenderSettings::Current().ambientMode, AmbientMode::Skybox);
}

// --- Restart, next level, run, death ------------------------------------------------------

TEST_F(GameControllerTest, RestartCountsADeathAndReloadsTheSameScene) {
    BootAndLoad();
    // Drops the events of the first load, so the first record below belongs to the restart.
    recording.Clear();
    game->RestartLevel(true);
    // Checked before the load is run, so the death is kept even if the game closes while
    // reloading.
    EXPECT_NE(Stored().find("\"deathsCounter\":1,"), std::string::npos) << "saved at once";
    RunUntilLoaded();
    EXPECT_EQ(LoadedCopies(*world, "LevelA"), 1);
    EXPECT_EQ(game->GetCurrentLevelNumber(), 0);
    const auto records = recording.records(AnalyticsService::EventAnalytics);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.front().eventName, "level_restart");
    ASSERT_NE(Hero(), nullptr);
    // The list holds a single Respawn because this is a new hero with its own log, not the one
    // from before the restart.
    EXPECT_EQ(Hero()->log.Named("Respawn"), std::vector<std::string>{"Respawn(false)"});
}

TEST_F(GameControllerTest, NextLevelResumesGrantsFireAndStepsTheNumber) {
    BootAndLoad();
    pause->PauseGame();
    game->LoadNextLevel(false);
    EXPECT_FALSE(pause->IsPaused());
    // The number moves inside the call, ahead of the scene change.
    EXPECT_EQ(game->GetCurrentLevelNumber(), 1);
    RunUntilLoaded();
    EXPECT_EQ(game->GetCurrentLevelName(), "LevelB");

    // The hero of LevelB lacks fire: the next step grants it first.
    TestPlayerController* hero = Hero();
    ASSERT_NE(hero, nullptr);
    game->LoadNextLevel(true);
    // Read before a frame is stepped, while the old level and this hero still exist.
    EXPECT_EQ(hero->log.Named("GiveNewArm"), std::vector<std::string>{"GiveNewArm(Fire)"});
    EXPECT_EQ(game->GetCurrentLevelNumber(), 1) << "from the win screen the number stays";
    RunUntilLoaded();
    EXPECT_EQ(game->GetCurrentLevelName(), "LevelB");
    // Reloading the same scene must replace it, not add a second copy.
    EXPECT_EQ(LoadedCopies(*world, "LevelB"), 1);
}

TEST_F(GameControllerTest, RunLevelActivatesTheHeroAndDeathAsksForTheLoseScreen) {
    BootAndLoad();
    // Switched off first, otherwise the hero's inputs would already be active from the load and
    // the check would prove nothing.
    Hero()->Deactivate();
    game->RunLevel();
    EXPECT_TRUE(Hero()->AreInputsActive());
    game->OnPlayerDeath();
    EXPECT_EQ(ui->log.Named("ShowLoseScreenDelayed"), std::vector<std::string>{"ShowLoseScreenDelayed(0)"});
}

// --- Winning -----------------------------------------------------------------------

TEST_F(GameControllerTest, WinShowsTheVictoryScreenOnceAfterTwoSecondsOfGameTime) {
    BootAndLoad();
    game->Win();
    EXPECT_EQ(ui->log.Named("SetWayButtonStatus"), std::vector<std::string>{"SetWayButtonStatus(false)"});
    pause->PauseGame();
    // Three seconds of frames, longer than the two-second wait, so a countdown on real time would
    // show the screen here.
    world->StepFrames(30);
    EXPECT_EQ(ui->log.Count("ShowVictoryScreen"), 0) << "game time stands still while paused";
    pause->ResumeGame();
    // 19 frames are 1.9 seconds, just short of the limit. The two frames after the loop reach 2.1,
    // which leaves room for rounding.
    for (int i = 0; i < 19; ++i) {
        world->Step();
        EXPECT_TRUE(game->IsResultScreenInProgress());
    }
    EXPECT_EQ(ui->log.Count("ShowVictoryScreen"), 0);
    world->StepFrames(2);
    EXPECT_EQ(ui->log.Count("ShowVictoryScreen"), 1);
    EXPECT_EQ(ui->log.Count("OnStarCollected"), 1);
    // Four more seconds, twice the wait, would reveal a countdown that starts over.
    world->StepFrames(40);
    EXPECT_EQ(ui->log.Count("ShowVictoryScreen"), 1) << "once per Win";
    EXPECT_EQ(game->GetCurrentLevelName(), "LevelA") << "winning changes no level";
}

TEST_F(GameControllerTest, TheWinCountdownRunsOnThroughALevelLoad) {
    BootAndLoad();
    game->Win();
    game->LoadLevel("LevelB", false);
    // 2.5 seconds are past the countdown but still inside the load, whose first stage alone lasts
    // 3 seconds.
    world->StepFrames(25);
    EXPECT_EQ(ui->log.Count("ShowVictoryScreen"), 1);
    EXPECT_TRUE(game->IsResultScreenInProgress());
    // Cleared while the load is still running, to show that finishing the load does not set it
    // again.
    game->SetIsResultScreenInProgress(false);
    RunUntilLoaded();
    EXPECT_FALSE(game->IsResultScreenInProgress());
}

// --- Stars, hints, ice blocks -----------------------------------------------------------

// Two bots and two chests whose tables hold a star row (inactive ones too) and
// one star pickup out in the level; a parked star pickup does not count.
TEST_F(GameControllerTest, StarsCountStarPickupsAndBotsAndChestsWithAStarRow) {
    BootAndLoad();
    // LevelA offers no stars, so the later count comes entirely from the new scene.
    EXPECT_EQ(game->GetLevelStarsCount(), 0);
    game->LoadLevel("Stars", false);
    RunUntilLoaded();
    // Two bots, two chests and one pickup.
    EXPECT_EQ(game->GetLevelStarsCount(), 5);
}

TEST_F(GameControllerTest, HideLevelHintsSwitchesOffTheHintsFoundAtInitialisation) {
    BootAndLoad();
    // The argument includes inactive objects, so a hint that was already off is part of the check.
    std::vector<LevelHintText*> hints = world->FindObjectsOfType<LevelHintText>(true);
    ASSERT_EQ(hints.size(), 2u);
    game->HideLevelHints();
    for (LevelHintText* h : hints) EXPECT_FALSE(h->gameObject().activeSelf()) << h->gameObject().name();
}

TEST_F(GameControllerTest, ALevelLoadClearsTheActiveIceBlocksAndTheLoot) {
    BootAndLoad();
    Add<IceCube>("Block");
    GameObject& parked = GameObject::Create("Parked block");
    // Deactivated before the component is added, so the block is inactive from the start.
    parked.SetActive(false);
    parked.AddComponent<IceCube>();
    drops->log.Clear();
    game->LoadLevel("LevelB", false);
    // One frame is enough, because the clearing belongs to the start of the load and does not wait
    // for the new scene.
    world->Step();
    // Inactive blocks are searched too, so the one left must be the parked block.
    EXPECT_EQ(world->FindObjectsOfType<IceCube>(true).size(), 1u) << "only the active block is cleared";
    EXPECT_EQ(drops->log.calls, std::vector<std::string>{"DeleteAllSpawnedLoot()"});
}

}  // namespace
}  // namespace sky::test
