// The tutorial service: moves along the authored list, the banner switch,
// the stored phase and completion, the queries, the tap whitelist, quest
// bindings, the restart at each level load and the wiped store.
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "flow/InteractTutorial.h"
#include "tests/flow/TutorialTestSupport.h"
#include "ui/TutorialUIMask.h"

namespace sky::test {
namespace {

// Adds a mask builder to the base fixture, which supplies the world, the tutorial service, the
// helper recorder and the readers of the stored values.
class TutorialManagerTest : public TutorialTest {
protected:
    // A mask of `size` pixels at `position` (its lower left corner) under the
    // helper, highlighting `element`.
    TutorialUIMask& MaskUnder(Component& parent, UIElementName element, Vector2 position = {0, 0},
                              Vector2 size = {100, 50}) {
        // The parent is any Component, so a mask can hang directly under a helper or deeper, under
        // the transform of a child object.
        GameObject& go = GameObject::Create("Mask");
        go.transform().SetParent(&parent.transform());
        auto& rect = go.AddComponent<RectTransform>();
        // With the pivot at (0, 0) the position is the lower left corner: position {200, 100} with
        // the default size covers x from 200 to 300 and y from 100 to 150.
        rect.SetPivot({0, 0});
        rect.SetSizeDelta(size);
        rect.SetPosition(Vector3(position.x, position.y, 0));
        auto& mask = go.AddComponent<TutorialUIMask>();
        // Both fields are set before the tests step the world, because the mask starts during that
        // step.
        mask.highlightedElementType = element;
        mask.pauseGame = false;
        return mask;
    }
};

// From the current state, a move to a phase; accepted moves store it.
struct MoveCase {
    const char* name;
    // `none` means that no phase is activated before the move under test.
    TutorialPhaseName from;
    // Completes `from` through a bound quest before the move; it needs a `from` other than `none`.
    bool fromCompleted;
    TutorialPhaseName to;
    // When false, the current phase and the stored one must both stay as they were.
    bool accepted;
};

// Position in the list decides, not the enum value: 50 to 30 goes from index 2 to index 3 and is
// accepted, while 30 to 20 goes from index 3 back to index 1 and is refused. Repeating the current
// phase is allowed until it is completed.
TEST_F(TutorialManagerTest, MovesFollowTheListOrderNotTheValues) {
    using P = TutorialPhaseName;
    // The list is 10, 20, 50, 30.
    const MoveCase cases[] = {
        {"any listed phase while none is current", P::none, false, P::getWayRewardTutor, true},
        {"a missing phase while none is current", P::none, false, P::solvePuzzleTutor, false},
        {"forward past a phase", P::showJoystickTutor, false, P::getWayRewardTutor, true},
        {"50 to 30: later in the list, lower in value", P::getWayRewardTutor, false, P::killEnemyTutor, true},
        {"30 to 20: earlier in the list", P::killEnemyTutor, false, P::lookAroundTutor, false},
        {"a missing phase while a listed one is current", P::lookAroundTutor, false, P::solvePuzzleTutor, false},
        {"the current phase again, not completed", P::lookAroundTutor, false, P::lookAroundTutor, true},
        {"the current phase again, completed", P::lookAroundTutor, true, P::lookAroundTutor, false},
        {"onwards from a completed phase", P::lookAroundTutor, true, P::killEnemyTutor, true},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The store and the registry are emptied before the new world is booted; otherwise the
        // phase stored by the previous row could decide the outcome of this one.
        PlayerPrefs::DeleteAll();
        SystemsManager::ResetRegistry();
        // make_unique builds the new World before the assignment destroys the old one. Keep no
        // references to objects of the previous row beyond this point.
        world = std::make_unique<World>();
        world->SetFrameDelta(kFrame);
        Boot();
        if (c.from != P::none) tutorial->ActivateTutorialPhase(c.from);
        if (c.fromCompleted) {
            // Completion is reached the way the game reaches it: a quest bound to the listed phase
            // completes, and that marks the current phase.
            QuestInfo& quest = Quest("q");
            Bind(quest, c.from);
            tutorial->OnQuestComplete(&quest);
        }
        // Read after the setup, so a refused move is compared with what reaching `from` stored.
        // With nothing stored the reader gives -1.
        const int storedBefore = StoredPhase();
        // The activation in the setup also asks for the banner; without this the log would hold
        // two calls in the rows that have a `from`.
        ads->log.Clear();

        tutorial->ActivateTutorialPhase(c.to);

        // The banner is asked on every call, refused ones too.
        EXPECT_EQ(ads->log.calls, std::vector<std::string>{
                                      std::string("ToggleBannerVisibility(") +
                                      (static_cast<int>(c.to) > 50 ? "true" : "false") + ")"});
        // An accepted move also writes completion 0. This matters in the last row, where the
        // completed phase 20 had left a 1 in the store.
        if (c.accepted) {
            EXPECT_EQ(tutorial->GetCurrentTutorialPhase(), c.to);
            EXPECT_EQ(StoredPhase(), static_cast<int>(c.to));
            EXPECT_EQ(StoredCompletion(), 0);
            EXPECT_TRUE(tutorial->IsTutorialPhaseActive(c.to));
        } else {
            EXPECT_EQ(tutorial->GetCurrentTutorialPhase(), c.from);
            EXPECT_EQ(StoredPhase(), storedBefore);
        }
    }
}

// B is created inactive and must still run, while the helper of the other phase stays silent. The
// second activation repeats the phase that is current and not completed, so it counts as a restart
// and gives the same pair of calls.
TEST_F(TutorialManagerTest, AnActivationRunsThePhasesOwnHelpersInListOrderAndAgainWhenRestarted) {
    Boot();
    Helper("A", TutorialPhaseName::lookAroundTutor);
    Helper("Other", TutorialPhaseName::showJoystickTutor);
    Helper("B", TutorialPhaseName::lookAroundTutor, false);
    // The load collects the helpers into their phases and starts the first phase, which runs
    // "Other"; the log is cleared afterwards to drop that call.
    LevelReady();
    helperCalls.Clear();

    tutorial->ActivateTutorialPhase(TutorialPhaseName::lookAroundTutor);
    tutorial->ActivateTutorialPhase(TutorialPhaseName::lookAroundTutor);

    EXPECT_EQ(helperCalls.calls, (std::vector<std::string>{"A.Activate()", "B.Activate()", "A.Activate()",
                                                           "B.Activate()"}));
}

struct QueryCase {
    const char* name;
    TutorialPhaseName phase;
    bool completed;
    // Expected answers, in this order: IsFirstTutorialRunning, IsTutorialRunning,
    // IsControlTutorialRunning and ConditionIsFulfilled.
    bool first, running, control, questsMayStart;
};

TEST_F(TutorialManagerTest, QueriesAnswerByTheCurrentPhase) {
    using P = TutorialPhaseName;
    // Completing the look phase leaves these four answers as they are for a running phase; what
    // changes is IsTutorialPhaseActive, checked at the end of the loop.
    const QueryCase cases[] = {
        {"none", P::none, false, true, false, false, false},
        {"joystick", P::showJoystickTutor, false, true, true, true, true},
        {"look, completed", P::lookAroundTutor, true, true, true, true, true},
        {"first after the first tutorial", P::solvePuzzleTutor, false, false, true, false, true},
        {"find the exit", P::findTheExit, false, false, false, false, true},
        {"over", P::TutorialIsOver, false, false, false, false, true},
    };
    for (const QueryCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::DeleteAll();
        SystemsManager::ResetRegistry();
        world = std::make_unique<World>();
        world->SetFrameDelta(kFrame);
        // The default list lacks some of these phases, and a phase that is not listed cannot be
        // activated, so the test boots with its own list.
        Boot({P::showJoystickTutor, P::lookAroundTutor, P::solvePuzzleTutor, P::findTheExit, P::TutorialIsOver});
        // Quests may start from the first listed phase on, which leaves `none` as the one row
        // where the condition fails.
        tutorial->questStartPhase = P::showJoystickTutor;
        if (c.phase != P::none) tutorial->ActivateTutorialPhase(c.phase);
        if (c.completed) {
            QuestInfo& quest = Quest("q");
            Bind(quest, c.phase);
            tutorial->OnQuestComplete(&quest);
        }
        EXPECT_EQ(tutorial->IsFirstTutorialRunning(), c.first);
        EXPECT_EQ(tutorial->IsTutorialRunning(), c.running);
        EXPECT_EQ(tutorial->IsControlTutorialRunning(), c.control);
        EXPECT_EQ(tutorial->ConditionIsFulfilled(), c.questsMayStart);
        // In the `none` row this expects true: asked about `none` while no phase is current, the
        // service answers that it is active.
        EXPECT_EQ(tutorial->IsTutorialPhaseActive(c.phase), !c.completed);
    }
}

// Both helpers belong to one phase, so activating it runs First and then Second, and the whitelist
// ends with Second's mask alone. That mask sits under an inactive child and must be found all the
// same.
TEST_F(TutorialManagerTest, TheWhitelistHoldsTheMasksOfTheLastHelperActivated) {
    Boot();
    RecordingHelper& first = Helper("First", TutorialPhaseName::showJoystickTutor);
    MaskUnder(first, UIElementName::settingButton);
    RecordingHelper& second = Helper("Second", TutorialPhaseName::showJoystickTutor);
    GameObject& hidden = GameObject::Create("Hidden");
    hidden.transform().SetParent(&second.transform());
    TutorialUIMask& deep = MaskUnder(hidden.transform(), UIElementName::inventoryButton, {200, 100});
    LevelReady();
    world->Step();  // the masks start and record their rectangles
    // Hidden after the step, once the mask has its rectangle. The assertion below makes sure that
    // the inactive mask still answers for its points before the whitelist relies on it.
    hidden.SetActive(false);
    ASSERT_TRUE(deep.IsPointOnMe({200, 100}));

    // Empty: everything is admitted.
    EXPECT_TRUE(tutorial->IsTapAvailableOnElement(UIElementName::achievementsButton));
    EXPECT_TRUE(tutorial->IsTapAvailableOnPoint({5000, 5000}));

    tutorial->ActivateTutorialPhase(TutorialPhaseName::showJoystickTutor);
    ASSERT_EQ(tutorial->GetUIMasks().size(), 1u) << "each helper's masks replace the previous ones";
    EXPECT_TRUE(tutorial->IsTapAvailableOnElement(UIElementName::inventoryButton));
    EXPECT_FALSE(tutorial->IsTapAvailableOnElement(UIElementName::settingButton));
    EXPECT_TRUE(tutorial->IsTapAvailableOnPoint({200, 100})) << "lower edges inside";
    EXPECT_TRUE(tutorial->IsTapAvailableOnPoint({299.5f, 149.5f}));
    // Each refused point breaks one axis: (300, 120) has a valid y but lies on the right edge, and
    // (250, 150) has a valid x but lies on the top edge.
    EXPECT_FALSE(tutorial->IsTapAvailableOnPoint({300, 120})) << "upper edges outside";
    EXPECT_FALSE(tutorial->IsTapAvailableOnPoint({250, 150}));
    EXPECT_FALSE(tutorial->IsTapAvailableOnPoint({50, 25})) << "the first helper's mask is gone";

    // A running load neither clears nor fills it.
    game->levelLoading = true;
    tutorial->ClearUIMasks();
    tutorial->FindUIMasksInHelper(&first);
    // One check covers both calls. Had the clear worked, the empty whitelist would admit this
    // element; had the fill worked, the first helper's mask would admit it.
    EXPECT_FALSE(tutorial->IsTapAvailableOnElement(UIElementName::settingButton));
    game->levelLoading = false;
    tutorial->ClearUIMasks();
    EXPECT_TRUE(tutorial->IsTapAvailableOnElement(UIElementName::settingButton));
}

// Nothing clears the whitelist here. Masks that no longer exist must count as absent, or taps
// would stay blocked by a scene that is gone.
TEST_F(TutorialManagerTest, MasksDestroyedWithTheirSceneAdmitEveryTapAgain) {
    Boot();
    RecordingHelper& helper = Helper("Helper", TutorialPhaseName::showJoystickTutor);
    MaskUnder(helper, UIElementName::inventoryButton);
    LevelReady();
    world->Step();
    tutorial->ActivateTutorialPhase(TutorialPhaseName::showJoystickTutor);
    ASSERT_FALSE(tutorial->IsTapAvailableOnElement(UIElementName::controls));

    Destroy(&helper.gameObject());
    // The step lets the destruction take effect before the queries run.
    world->Step();

    EXPECT_TRUE(tutorial->IsTapAvailableOnElement(UIElementName::controls));
    EXPECT_TRUE(tutorial->IsTapAvailableOnPoint({500, 500}));
}

TEST_F(TutorialManagerTest, TheLevelLoadRebuildsTheHelpersAndRestartsTheStoredPhase) {
    struct Case {
        const char* name;
        int stored;          // -1: nothing stored
        int completion;      // -1: nothing stored
        TutorialPhaseName first;
        // True when the load must run the helper of the current phase and store that phase as not
        // completed.
        bool restarted;
        TutorialPhaseName current;
    };
    using P = TutorialPhaseName;
    const Case cases[] = {
        {"nothing stored: the first phase", -1, -1, P::showJoystickTutor, true, P::showJoystickTutor},
        {"nothing stored, first phase none: nothing", -1, -1, P::none, false, P::none},
        {"the stored phase again", 50, 0, P::showJoystickTutor, true, P::getWayRewardTutor},
        {"a completed phase waits for its next quest", 50, 1, P::showJoystickTutor, false, P::getWayRewardTutor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::DeleteAll();
        // The values go in before the service boots, as an earlier session would have left them; a
        // negative one leaves its key absent.
        if (c.stored >= 0) PlayerPrefs::SetInt(TutorialManager::LastTutorialPhasePrefsKey, c.stored);
        if (c.completion >= 0) PlayerPrefs::SetInt(TutorialManager::LastTutorialPhaseCompletionKey, c.completion);
        SystemsManager::ResetRegistry();
        world = std::make_unique<World>();
        world->SetFrameDelta(kFrame);
        Boot();
        tutorial->firstTutorPhase = c.first;
        helperCalls.Clear();
        Helper("Joystick", P::showJoystickTutor, false);
        Helper("Reward", P::getWayRewardTutor, false);

        LevelReady();

        EXPECT_EQ(tutorial->GetCurrentTutorialPhase(), c.current);
        // An absent completion key (-1) must read as not completed, just like 0.
        EXPECT_EQ(tutorial->IsLastPhaseCompleted(), c.completion == 1);
        if (c.restarted) {
            // Two helpers exist for two phases, so a single call shows that the load ran the
            // current phase and left the other alone.
            EXPECT_EQ(helperCalls.calls.size(), 1u);
            EXPECT_EQ(StoredPhase(), static_cast<int>(c.current));
            EXPECT_EQ(StoredCompletion(), 0);
        } else {
            // Without a restart the load must not write: absent keys still read -1, and a stored
            // 50 with completion 1 stays so.
            EXPECT_TRUE(helperCalls.calls.empty());
            EXPECT_EQ(StoredPhase(), c.stored);
            EXPECT_EQ(StoredCompletion(), c.completion);
        }
    }
}

TEST_F(TutorialManagerTest, TheLoadFindsHelpersOfEveryLoadedSceneInSceneOrderAndForgetsDestroyedOnes) {
    Boot();
    Helper("Services", TutorialPhaseName::showJoystickTutor);
    // This lookup relies on "Services" being the one helper so far, so it has to come before the
    // level's helpers are created.
    world->DontDestroyOnLoad(world->FindObjectOfType<RecordingHelper>()->gameObject());
    Scene& level = world->CreateScene("Level");
    // New objects go to the active scene, so the helpers created from here on belong to "Level".
    world->SetActiveScene(level);
    Helper("Level inactive", TutorialPhaseName::showJoystickTutor, false);
    RecordingHelper& gone = Helper("Level gone", TutorialPhaseName::showJoystickTutor);
    LevelReady();
    EXPECT_EQ(tutorial->tutorialPhases[0].helpers.size(), 3u);

    Destroy(&gone.gameObject());
    world->Step();
    helperCalls.Clear();
    // The second load must rebuild the list rather than add to it: 3 helpers less the destroyed
    // one gives 2, not 5. The phase is stored as not completed, so both remaining helpers run
    // again.
    LevelReady();

    ASSERT_EQ(tutorial->tutorialPhases[0].helpers.size(), 2u);
    EXPECT_EQ(helperCalls.Names().size(), 2u);
    const std::vector<std::string> order = {tutorial->tutorialPhases[0].helpers[0]->gameObject().name(),
                                            tutorial->tutorialPhases[0].helpers[1]->gameObject().name()};
    EXPECT_EQ(order, (std::vector<std::string>{"Services", "Level inactive"}));
}

TEST_F(TutorialManagerTest, BoundQuestsMoveTheTutorialAndCompleteWhateverPhaseIsCurrent) {
    using P = TutorialPhaseName;
    Boot();
    QuestInfo& kill = Quest("kill");
    QuestInfo& wood = Quest("wood");
    QuestInfo& free = Quest("free");
    // The order of the bindings matters. From phase 10, moving to 20 and then 50 goes forward
    // twice; bound the other way round, the move from 50 back to 20 would be refused.
    Bind(kill, P::lookAroundTutor);
    Bind(kill, P::getWayRewardTutor);
    Bind(wood, P::solvePuzzleTutor);  // not in the list
    Helper("Look", P::lookAroundTutor);
    Helper("Reward", P::getWayRewardTutor);
    LevelReady();  // nothing stored: the first phase
    helperCalls.Clear();

    // Bindings in list order: 20, then 50.
    tutorial->OnQuestStarted(&kill);
    EXPECT_EQ(helperCalls.calls, (std::vector<std::string>{"Look.Activate()", "Reward.Activate()"}));
    EXPECT_EQ(tutorial->GetCurrentTutorialPhase(), P::getWayRewardTutor);
    // The quest stays recorded while `free`, which has no binding, starts below.
    EXPECT_EQ(tutorial->GetCurrentQuestWithTutor().Get(), &kill);

    // A completion marks the current phase and deactivates the first bound listed phase.
    tutorial->OnQuestStarted(&free);
    helperCalls.Clear();
    tutorial->OnQuestComplete(&kill);
    // Two different phases are involved: the completion is marked on the current phase 50, while
    // the deactivation goes to 20, the first phase bound to the quest.
    EXPECT_EQ(helperCalls.calls, std::vector<std::string>{"Look.Deactivate()"});
    EXPECT_FALSE(tutorial->IsTutorialPhaseActive(P::getWayRewardTutor));
    EXPECT_EQ(StoredCompletion(), 1);
    EXPECT_EQ(tutorial->GetCurrentQuestWithTutor().Get(), &kill) << "kept on a bound completion";

    // A binding whose phase is not listed counts as none.
    tutorial->OnQuestComplete(&wood);
    EXPECT_FALSE(tutorial->GetCurrentQuestWithTutor());

    // The quest hint: true for any binding.
    helperCalls.Clear();
    // `wood` gives true although its phase is not listed, but no helper runs for it; `kill`
    // reaches the helper of its first binding, not that of the current phase 50.
    EXPECT_TRUE(tutorial->TryPointAtQuestTarget(&kill));
    EXPECT_TRUE(tutorial->TryPointAtQuestTarget(&wood));
    EXPECT_FALSE(tutorial->TryPointAtQuestTarget(&free));
    EXPECT_EQ(helperCalls.calls, std::vector<std::string>{"Look.ShowQuestTarget()"});

    // Task completions reach every helper of every phase.
    helperCalls.Clear();
    tutorial->OnTaskComplete(std::any(std::string("Guard")));
    EXPECT_EQ(helperCalls.calls, (std::vector<std::string>{"Look.OnTaskComplete(Guard)",
                                                           "Reward.OnTaskComplete(Guard)"}));
}

// "Recording" comes first in the same phase but is not an InteractTutorial, so the search has to
// pass over it. The phases are visited as 10, 20, 50, since a move backwards would be refused.
TEST_F(TutorialManagerTest, TheQuestPointerIsTheFirstPointerOfTheCurrentPhasesFirstInteractHelper) {
    Boot();
    Helper("Recording", TutorialPhaseName::showJoystickTutor);
    auto& empty = Add<InteractTutorial>("Empty", false);
    empty.tutorialPhaseName = TutorialPhaseName::lookAroundTutor;
    auto& pointing = Add<InteractTutorial>("Pointing", false);
    pointing.tutorialPhaseName = TutorialPhaseName::showJoystickTutor;
    GameObject& arrow = GameObject::Create("Arrow");
    pointing.pointers = {Ref<GameObject>(&arrow)};
    LevelReady();

    EXPECT_EQ(tutorial->GetCurrentQuestPointerPosition().Get(), &arrow.transform());
    tutorial->ActivateTutorialPhase(TutorialPhaseName::lookAroundTutor);
    EXPECT_FALSE(tutorial->GetCurrentQuestPointerPosition()) << "an interact helper without pointers";
    tutorial->ActivateTutorialPhase(TutorialPhaseName::getWayRewardTutor);
    EXPECT_FALSE(tutorial->GetCurrentQuestPointerPosition()) << "no interact helper";
}

TEST_F(TutorialManagerTest, AWipedStoreStartsTheTutorialOver) {
    Boot();
    RecordingHelper& helper = Helper("Helper", TutorialPhaseName::getWayRewardTutor);
    MaskUnder(helper, UIElementName::inventoryButton);
    QuestInfo& quest = Quest("q");
    Bind(quest, TutorialPhaseName::getWayRewardTutor);
    LevelReady();
    world->Step();
    tutorial->OnQuestStarted(&quest);
    tutorial->OnQuestComplete(&quest);
    // Filled by hand so that the wipe has a whitelist to empty; the two assertions below confirm
    // that there is state to lose.
    tutorial->FindUIMasksInHelper(&helper);
    ASSERT_TRUE(tutorial->IsLastPhaseCompleted());
    ASSERT_FALSE(tutorial->IsTapAvailableOnElement(UIElementName::controls));

    PlayerPrefs::DeleteAll();
    // The event follows the emptied store and must reset what the service holds in memory: the
    // phase, its completion, the quest and the whitelist.
    wiped->Invoke();

    EXPECT_EQ(tutorial->GetCurrentTutorialPhase(), TutorialPhaseName::none);
    EXPECT_FALSE(tutorial->IsLastPhaseCompleted());
    EXPECT_FALSE(tutorial->GetCurrentQuestWithTutor());
    EXPECT_TRUE(tutorial->IsTapAvailableOnElement(UIElementName::controls));
    // The next level load begins from the first phase, and an earlier phase is reachable again.
    LevelReady();
    // With 50 still current, the move to 10 would go backwards and be refused; it succeeds because
    // the wipe left `none` as the current phase.
    EXPECT_EQ(tutorial->GetCurrentTutorialPhase(), TutorialPhaseName::showJoystickTutor);
    EXPECT_EQ(StoredPhase(), 10);
}

}  // namespace
}  // namespace sky::test
