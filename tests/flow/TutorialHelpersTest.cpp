// The tutorial helpers: the interact tutorial's pointers and camera tour,
// the multi-resource pointers, the joystick hint, the telekinesis hint, the
// hold tip, the finger and the dialogue step.
#include <gtest/gtest.h>

#include "bots/PatrollingBot.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "flow/DialogTutorialHelper.h"
#include "flow/HoldSkillButtonTip.h"
#include "flow/MoveFinger.h"
#include "flow/MultiResourcePickupsTutorial.h"
#include "flow/ShowJoystickHintTutor.h"
#include "flow/ShowTelekinesisButtonTutor.h"
#include "tests/flow/TutorialTestSupport.h"
#include "ui/DialogHolder.h"
#include "ui/DialogWindow.h"

namespace sky::test {
namespace {

using P = TutorialPhaseName;

// Builds a simulated world for each test, wires tutorial helpers into it and checks how they react
// as phases, input and time move on. Boot() has to run before a test uses the service and the
// fakes, because those pointers are null until then. Helpers added inactive get their fields
// before they first switch on; LevelReady() or ActivateTutorialPhase() then drives them through
// the tutorial service. Time advances through world->Step() and StepSeconds(), so checks made
// without a step in between see the immediate effect of a call, and checks after a step also see
// the per-frame work.
class TutorialHelpersTest : public TutorialTest {
protected:
    // The helper is added inactive so that its phase and pointers are in place before it is
    // switched on. The pointers start inactive too, so one seen active later was turned on by the
    // helper. Their names count from P0, which lets the tour test recognise them as camera
    // targets.
    InteractTutorial& Interact(int pointerCount, P phase = P::showJoystickTutor) {
        auto& helper = Add<InteractTutorial>("Interact", false);
        helper.tutorialPhaseName = phase;
        for (int i = 0; i < pointerCount; ++i) {
            GameObject& pointer = GameObject::Create("P" + std::to_string(i));
            pointer.SetActive(false);
            helper.pointers.emplace_back(&pointer);
        }
        return helper;
    }
    // The result follows the order of helper.pointers, so expected lists are read by index. An
    // empty reference counts as not shown, and only the object's own active flag is read, not that
    // of its parents.
    std::vector<bool> PointersShown(const InteractTutorial& helper) const {
        std::vector<bool> out;
        for (const Ref<GameObject>& p : helper.pointers) out.push_back(p && p->activeSelf());
        return out;
    }
};

// --- Interact tutorial -----------------------------------------------------------

TEST_F(TutorialHelpersTest, TheTourLooksAtEachPointerInTurnThenFollowsTheHeroAndRestartsOnTheQuestHint) {
    Boot();
    auto& camera = Add<TestCameraController>("Camera");
    InteractTutorial& helper = Interact(3);
    helper.cameraController = Ref<CameraController>(&camera);
    LevelReady();  // restarted by the load: nothing shown yet
    ASSERT_FALSE(helper.gameObject().activeSelf());

    tutorial->ActivateTutorialPhase(P::showJoystickTutor);
    // Taken right after the activation, so the call times below are measured from the start of the
    // tour.
    const float start = Time::time();
    EXPECT_EQ(PointersShown(helper), (std::vector<bool>{true, true, true}));
    // Runs one second past the last expected camera call at 6.0 s, so an extra call would show up
    // in the log.
    StepSeconds(7.0f);

    auto names = [&] {
        std::vector<std::string> out;
        for (const Ref<Transform>& t : camera.targets) out.push_back(t ? t->gameObject().name() : "none");
        return out;
    };
    // An assertion, because the loop below reads four call times by index.
    ASSERT_EQ(camera.log.Names(), (std::vector<std::string>{"LookAtTarget", "LookAtTarget", "LookAtTarget",
                                                            "SetFollowPlayerState"}));
    EXPECT_EQ(names(), (std::vector<std::string>{"P0", "P1", "P2"}));
    // Stops come 1.5 s apart: P0 at 1.5, P1 at 3.0, P2 at 4.5, and the return to the hero at 6.0.
    // The tolerance of 0.35 s allows for whole frames but is far smaller than the gap between two
    // stops.
    const float at[] = {1.5f, 3.0f, 4.5f, 6.0f};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(camera.callTimes[i] - start, at[i], 0.35f) << i;
    EXPECT_FALSE(helper.IsTourRunning());

    // Both records are emptied so that the second tour is counted from zero.
    camera.log.Clear();
    camera.targets.clear();
    helper.ShowQuestTarget();
    // 1.6 s lies past the first stop at 1.5 s and well before the second at 3.0 s, so exactly one
    // look at P0 proves that the tour began again from the first pointer.
    StepSeconds(1.6f);
    EXPECT_EQ(camera.log.Names(), std::vector<std::string>{"LookAtTarget"});
    EXPECT_EQ(names(), std::vector<std::string>{"P0"});
}

TEST_F(TutorialHelpersTest, ATourWithoutPointersOrWithoutACameraMovesNothing) {
    Boot();
    auto& camera = Add<TestCameraController>("Camera");
    InteractTutorial& empty = Interact(0);
    empty.cameraController = Ref<CameraController>(&camera);
    // The two helpers have different phases, so each activation below exercises one case: first a
    // camera without pointers, then pointers without a camera.
    InteractTutorial& blind = Interact(2, P::lookAroundTutor);  // no camera
    LevelReady();

    tutorial->ActivateTutorialPhase(P::showJoystickTutor);
    StepSeconds(7.0f);
    // Not even the closing SetFollowPlayerState is sent when there is nothing to look at.
    EXPECT_TRUE(camera.log.calls.empty());

    tutorial->ActivateTutorialPhase(P::lookAroundTutor);
    // At the tour's spacing of 1.5 s, two pointers put the end near 4.5 s. The checks fall on
    // either side of it, at 3 s and at 3 + 4 = 7 s.
    StepSeconds(3.0f);
    EXPECT_TRUE(blind.IsTourRunning()) << "the timings run on without a camera";
    StepSeconds(4.0f);
    EXPECT_FALSE(blind.IsTourRunning());
}

TEST_F(TutorialHelpersTest, PointersShowOnlyWithLevelHintsAndBotsStayWhenTheyGoOff) {
    Boot();
    InteractTutorial& helper = Interact(2);
    helper.dontMoveCamera = true;
    GameObject& bot = GameObject::Create("Bot");
    bot.AddComponent<PatrollingBot>();
    // The bot is the third pointer and, unlike the other two, starts active. A false at index 2
    // therefore means that the helper turned it off.
    helper.pointers.emplace_back(&bot);
    GameObject& shown = GameObject::Create("OnlyForEnable");
    // This object starts off and the next one starts on, so both expectations need a real change
    // by the helper.
    shown.SetActive(false);
    GameObject& hidden = GameObject::Create("OnlyForDisable");
    helper.objectsOnlyForEnable = {Ref<GameObject>(&shown)};
    helper.objectsOnlyForDisable = {Ref<GameObject>(&hidden)};
    LevelReady();

    ui->levelHintsEnabled = false;
    tutorial->ActivateTutorialPhase(P::showJoystickTutor);
    world->Step();
    EXPECT_EQ(PointersShown(helper), (std::vector<bool>{false, false, false}));
    // The two object lists are switched even though level hints are off; the hint flag holds back
    // the pointers only.
    EXPECT_TRUE(shown.activeSelf());
    EXPECT_FALSE(hidden.activeSelf());

    ui->levelHintsEnabled = true;
    // The phase is not activated again here: the flag is read anew on the frame step, so pointers
    // follow a change made while the phase runs.
    world->Step();
    EXPECT_EQ(PointersShown(helper), (std::vector<bool>{true, true, true}));

    // Its bound quest completes: pointers off, the bot left as it is, the helper off.
    QuestInfo& quest = Quest("q");
    // The binding has to exist before the quest completes, since it is what links this quest to
    // the helper's phase.
    Bind(quest, P::showJoystickTutor);
    tutorial->OnQuestComplete(&quest);
    EXPECT_EQ(PointersShown(helper), (std::vector<bool>{false, false, true}));
    EXPECT_FALSE(helper.gameObject().activeSelf());
}

TEST_F(TutorialHelpersTest, AHelperHoldingSomethingHittableStaysAndKeepsEveryPointerOff) {
    Boot();
    InteractTutorial& helper = Interact(1);
    helper.dontMoveCamera = true;
    GameObject& target = GameObject::Create("Target");
    // The hittable object sits below the helper in the hierarchy, which is what keeps the helper
    // active when its phase ends.
    target.transform().SetParent(&helper.transform());
    target.AddComponent<TestHittable>();
    GameObject& bot = GameObject::Create("Bot");
    bot.AddComponent<PatrollingBot>();
    helper.pointers.emplace_back(&bot);
    LevelReady();
    tutorial->ActivateTutorialPhase(P::showJoystickTutor);

    // Here the helper stays active after the phase ends, so its frame step goes on running. In the
    // test above the helper went off, and no later step could hide its bot.
    helper.OnPhaseDeactivate();
    EXPECT_TRUE(helper.gameObject().activeSelf());
    EXPECT_TRUE(bot.activeSelf()) << "left on when switching off";
    world->Step();
    EXPECT_EQ(PointersShown(helper), (std::vector<bool>{false, false})) << "the per-frame step hides bots too";
}

TEST_F(TutorialHelpersTest, ARestartByALevelLoadShowsNothingAndADeactivationDuringALoadKeepsThePointers) {
    Boot();
    LogCapture log;
    InteractTutorial& helper = Interact(1);
    // The log capture is already in place, so the line written on enabling is caught. The helper
    // is also on before the level load reaches it.
    helper.gameObject().SetActive(true);  // authored active
    EXPECT_TRUE(log.Contains(" OnEnable Interact"));
    helper.dontMoveCamera = true;
    LevelReady();
    // Level hints are on, so pointers that stay off after a full frame show that a restart by the
    // load does not count as showing them.
    world->Step();
    EXPECT_EQ(PointersShown(helper), std::vector<bool>{false});

    tutorial->ActivateTutorialPhase(P::showJoystickTutor);
    // Without this the checks below could pass on pointers that were never on.
    ASSERT_TRUE(helper.ArePointersOn());
    // Set by hand and left on, because LevelReady() clears the flag before it returns and the
    // deactivation must happen during the load.
    game->levelLoading = true;
    helper.OnPhaseDeactivate();
    EXPECT_TRUE(helper.ArePointersOn());
    EXPECT_TRUE(helper.gameObject().activeSelf());
}

// --- Multi-resource tutorial ---------------------------------------------------------

TEST_F(TutorialHelpersTest, AGatheredResourceTakesItsPointersAwayForGood) {
    Boot();
    auto& helper = Add<MultiResourcePickupsTutorial>("Resources", false);
    helper.tutorialPhaseName = P::showJoystickTutor;
    helper.dontMoveCamera = true;
    // Wood stands at indexes 0 and 2, so one gathered resource has to remove two entries that are
    // not neighbours. Stones is never gathered and has to be the one left over.
    const DropType types[] = {DropType::Wood, DropType::Stones, DropType::Wood, DropType::SoftCurrency};
    std::vector<GameObject*> pointers;
    for (DropType type : types) {
        GameObject& p = GameObject::Create(EnumToString(type));
        pointers.push_back(&p);
        helper.pointers.emplace_back(&p);
        // Each pointer is in both lists, and both have to shrink together: from four entries to
        // two after the wood.
        helper.pointersWithResourceType.push_back({Ref<GameObject>(&p), type});
    }
    LevelReady();
    tutorial->ActivateTutorialPhase(P::showJoystickTutor);

    tutorial->OnTaskComplete(std::any(DropType::Wood));
    // The frame step matters: it turns on the pointers still in the list, so a gathered one left
    // there would come back.
    world->Step();
    EXPECT_FALSE(pointers[0]->activeSelf());
    EXPECT_FALSE(pointers[2]->activeSelf());
    EXPECT_EQ(helper.pointers.size(), 2u);
    EXPECT_EQ(helper.pointersWithResourceType.size(), 2u);

    // Not a drop type: counts as coins.
    tutorial->OnTaskComplete(std::any(std::string("Guard")));
    world->Step();
    // Index 3 is the SoftCurrency pointer, which a parameter holding a string removes.
    EXPECT_FALSE(pointers[3]->activeSelf());
    ASSERT_EQ(helper.pointers.size(), 1u);
    EXPECT_EQ(helper.pointers[0].Get(), pointers[1]);
    EXPECT_TRUE(pointers[1]->activeSelf());
}

// --- Joystick hint --------------------------------------------------------------------

TEST_F(TutorialHelpersTest, TheJoystickHintMovesOnATenthOfASecondAfterAForwardMoveAndLetsTheChannelsGo) {
    // At 0.02 s a frame, the delay of 0.1 s is five frames, which the loops below count out.
    world->SetFrameDelta(0.02f);
    Boot({P::showJoystickTutor, P::lookAroundTutor});
    auto& hint = Add<ShowJoystickHintTutor>("Move hint", false);
    hint.tutorialPhaseName = P::showJoystickTutor;
    hint.nextTutorialPhase = P::lookAroundTutor;
    GameObject& pointer = GameObject::Create("Finger");
    pointer.SetActive(false);
    hint.pointer = Ref<GameObject>(&pointer);
    LevelReady();  // the stored (none) phase: the first one starts, the hint with it
    ASSERT_TRUE(hint.gameObject().activeSelf());
    ASSERT_TRUE(pointer.activeSelf());

    // Looking, moving left or back: the hint waits.
    input->RaiseInputEvent(InputType::Horizontal, 1.0f);
    input->RaiseInputEvent(InputType::HorizontalMove, -1.0f);
    input->RaiseInputEvent(InputType::VerticalMove, -0.5f);
    // A forward value this small is stored but does not count as a move, while the 0.5 sent later
    // does.
    input->RaiseInputEvent(InputType::VerticalMove, 0.1f);
    // Twenty frames are 0.4 s, four times the delay, so the hint is really waiting and not merely
    // late.
    for (int i = 0; i < 20; ++i) world->Step();
    EXPECT_EQ(hint.MoveValue(), 0.1f);
    EXPECT_TRUE(hint.IsTutorActive());
    EXPECT_EQ(tutorial->GetCurrentTutorialPhase(), P::showJoystickTutor);

    input->RaiseInputEvent(InputType::HorizontalMove, 0.5f);
    // The first frame after the move hides the finger, but the phase holds until the delay has
    // run; the five frames that follow complete it.
    world->Step();
    EXPECT_FALSE(pointer.activeSelf());
    EXPECT_EQ(tutorial->GetCurrentTutorialPhase(), P::showJoystickTutor);
    for (int i = 0; i < 5; ++i) world->Step();
    EXPECT_EQ(tutorial->GetCurrentTutorialPhase(), P::lookAroundTutor);
    // The new phase is also written to PlayerPrefs, so it is not held in the service's memory
    // alone.
    EXPECT_EQ(StoredPhase(), 20);
    EXPECT_FALSE(hint.gameObject().activeSelf());

    // Unsubscribed: later values are not heard.
    input->RaiseInputEvent(InputType::HorizontalMove, 0.9f);
    EXPECT_EQ(hint.MoveValue(), 0.5f);

    // Activated again, the same object remembers its move and ends 0.1 s later.
    hint.ActivateTutorialHelper(tutorial);
    // No input is raised this time. The stored 0.5 already counts as a move, so five frames of
    // 0.02 s are enough to end the hint.
    for (int i = 0; i < 5; ++i) world->Step();
    EXPECT_FALSE(hint.IsTutorActive());
}

TEST_F(TutorialHelpersTest, ALookHintWatchesTheLookChannels) {
    Boot({P::showJoystickTutor, P::lookAroundTutor});
    auto& hint = Add<ShowJoystickHintTutor>("Look hint", false);
    hint.tutorialPhaseName = P::showJoystickTutor;
    // Switches the hint from the HorizontalMove and VerticalMove channels to Horizontal and
    // Vertical.
    hint.movementJoystickTutor = false;
    hint.nextTutorialPhase = P::lookAroundTutor;
    LevelReady();

    // A full move on the other pair of channels, followed by 0.5 s, well over the 0.1 s delay,
    // must not end the hint.
    input->RaiseInputEvent(InputType::VerticalMove, 1.0f);
    StepSeconds(0.5f);
    EXPECT_TRUE(hint.IsTutorActive());
    input->RaiseInputEvent(InputType::Vertical, 0.3f);
    StepSeconds(0.3f);
    EXPECT_EQ(tutorial->GetCurrentTutorialPhase(), P::lookAroundTutor);
}

// --- Telekinesis hint and hold tip ---------------------------------------------------

TEST_F(TutorialHelpersTest, TheTelekinesisTipShowsWhileAGetUpTargetIsNearTheCameraCheckedEachGameSecond) {
    Boot();
    GameObject& cameraObject = GameObject::Create("Main Camera");
    // The camera is left at its default position, so the guard's x coordinate is its distance: 12
    // is out of range and 8 is within it.
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<Camera>();
    GameObject& guard = GameObject::Create("Guard");
    guard.transform().SetPosition({12, 0, 0});
    entities->anchorsByName["Guard"] = Ref<Transform>(&guard.transform());
    QuestInfo& quest = Quest("lift");
    QuestTask lift;
    lift.questTaskType = QuestTaskType::BotGetUp;
    lift.botName = "Guard";
    QuestTask kill;
    kill.questTaskType = QuestTaskType::KillEnemies;
    kill.enemyName = "Guard";
    // Both tasks name the same guard, and the kill task comes first. A single quest target shows
    // that tasks are picked by type, not by name or position.
    quest.questTasks = {kill, lift};
    quests->currentQuest = Ref<QuestInfo>(&quest);

    auto& helper = Add<ShowTelekinesisButtonTutor>("Telekinesis", false);
    helper.tutorialPhaseName = P::showJoystickTutor;
    GameObject& tipObject = GameObject::Create("Tip");
    tipObject.transform().SetParent(&helper.transform());
    auto& tip = tipObject.AddComponent<HoldSkillButtonTip>();
    helper.telekinesisHint = Ref<HoldSkillButtonTip>(&tip);
    LevelReady();
    world->Step();
    EXPECT_FALSE(tipObject.activeSelf()) << "12 units away";
    EXPECT_EQ(helper.QuestTargets().size(), 1u);

    guard.transform().SetPosition({8, 0, 0});
    // The guard is already in range, but a single frame is shorter than the one-second interval
    // between checks.
    world->Step();
    EXPECT_FALSE(tipObject.activeSelf()) << "not before the next check";
    StepSeconds(1.0f);
    EXPECT_TRUE(tipObject.activeSelf());

    pause->PauseGame();
    guard.transform().SetPosition({30, 0, 0});
    // Three seconds would hold about three checks if the pause did not stop the interval. The
    // guard is out of range by now, so any check would hide the tip.
    StepSeconds(3.0f);
    EXPECT_TRUE(tipObject.activeSelf()) << "no checks while paused";
    pause->ResumeGame();
    // A little over one second, so that a check surely falls inside it.
    StepSeconds(1.1f);
    EXPECT_FALSE(tipObject.activeSelf());
}

TEST_F(TutorialHelpersTest, HoldingTheSkillButtonForOneAndAHalfSecondsRemovesTheTip) {
    Boot();
    // As on a phone: the on-screen skill button raises the channel (the
    // desktop module would send the unpressed key each frame).
    input->SetInputMod(InputMod::Touch);
    GameObject& fillObject = GameObject::Create("Fill");
    auto& fill = fillObject.AddComponent<Image>();
    auto& tip = Add<HoldSkillButtonTip>("Tip");
    tip.targetInput = InputType::Ability2;
    tip.filler = Ref<Image>(&fill);
    // The tip was added active and got its fields afterwards; this frame lets it run with them
    // before the first value is raised.
    world->Step();

    // Released after 1 s: the ring empties and the tip stays.
    input->RaiseInputEvent(InputType::Ability2, 1.0f);
    StepSeconds(1.0f);
    // 1.0 s of the 1.5 s hold fills the ring to about 0.67. The tolerance of 0.08 equals 0.12 s of
    // holding.
    EXPECT_NEAR(fill.fillAmount(), 1.0f / 1.5f, 0.08f);
    input->RaiseInputEvent(InputType::Ability2, 0.0f);
    // No frame passes after the release, so the ring is emptied by the input event itself.
    EXPECT_EQ(fill.fillAmount(), 0.0f);
    // If the hold went on counting after the release, 1 s + 1 s would pass 1.5 s and the tip would
    // be gone.
    StepSeconds(1.0f);
    ASSERT_TRUE(world->FindObjectOfType<HoldSkillButtonTip>());

    input->RaiseInputEvent(InputType::Ability2, 1.0f);
    // The hold starts again from zero: with the earlier second carried over, 2.4 s would already
    // have removed the tip. The next 0.2 s bring it to 1.6 s, just past the limit.
    StepSeconds(1.4f);
    ASSERT_TRUE(world->FindObjectOfType<HoldSkillButtonTip>());
    StepSeconds(0.2f);
    // Looked up by type because the tip reference no longer refers to a live object once the tip
    // is removed.
    EXPECT_FALSE(world->FindObjectOfType<HoldSkillButtonTip>());
}

// --- Finger ---------------------------------------------------------------------------

TEST_F(TutorialHelpersTest, TheFingerGlidesFromThePreviousPositionToTheCurrentOneALapPerLapTime) {
    Boot();
    auto& finger = Add<MoveFinger>("Finger", false);
    const Vector3 a{0, 0, 0}, b{100, 0, 0}, c{100, 100, 0};
    for (const Vector3& p : {a, b, c}) {
        GameObject& go = GameObject::Create("Position");
        auto& rect = go.AddComponent<RectTransform>();
        rect.SetPosition(p);
        finger.movePositions.emplace_back(&rect);
    }
    GameObject& image = GameObject::Create("Image");
    auto& imageRect = image.AddComponent<RectTransform>();
    finger.uiElement = Ref<RectTransform>(&imageRect);
    // Three positions share the lap, so each leg takes 3.0 / 3 = 1 s.
    finger.lapTime = 3.0f;
    LogCapture log;
    finger.gameObject().SetActive(true);

    struct Sample {
        float after;
        Vector3 at;
    };
    // Each sample lies halfway along a leg. The first leg runs from the last position, c, to a,
    // giving (50, 50); then come (50, 0) and (100, 50). At 3.5 s the next lap has begun and the
    // first midpoint returns.
    const Sample samples[] = {
        {0.5f, (c + a) * 0.5f}, {1.5f, (a + b) * 0.5f}, {2.5f, (b + c) * 0.5f}, {3.5f, (c + a) * 0.5f}};
    float elapsed = 0.0f;
    for (const Sample& s : samples) {
        // Steps only the time since the previous sample, so the sample times stay absolute.
        StepSeconds(s.after - elapsed);
        elapsed = s.after;
        // The midpoints of successive legs are at least 50 units apart, so a tolerance of 10.5
        // absorbs frame timing without accepting the wrong leg.
        EXPECT_NEAR(Vector3::Distance(imageRect.position(), s.at), 0.0f, 10.5f) << s.after;
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(TutorialHelpersTest, AFingerWithFewerThanTwoPositionsSaysSoOnceAndStaysPut) {
    Boot();
    GameObject& image = GameObject::Create("Image");
    auto& imageRect = image.AddComponent<RectTransform>();
    imageRect.SetPosition({7, 7, 0});
    // The order of the passes matters: the image is shared and not reset, and the second pass
    // moves it away from (7, 7).
    for (int positions = 0; positions < 2; ++positions) {
        SCOPED_TRACE(positions);
        // A new capture for each pass, so the count of one error applies to one finger.
        LogCapture log;
        auto& finger = Add<MoveFinger>("Finger", false);
        finger.uiElement = Ref<RectTransform>(&imageRect);
        if (positions == 1) {
            GameObject& go = GameObject::Create("Only");
            auto& rect = go.AddComponent<RectTransform>();
            rect.SetPosition({50, 50, 0});
            finger.movePositions.emplace_back(&rect);
        }
        finger.gameObject().SetActive(true);
        // Five seconds cover many frames, so an error repeated on each frame would raise the count
        // above one.
        StepSeconds(5.0f);
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains("No positions for finger moves"));
        // Without positions the image keeps its place; with a single one it is put there and does
        // not move on.
        EXPECT_EQ(imageRect.position(), positions == 0 ? Vector3(7, 7, 0) : Vector3(50, 50, 0));
        // The finger is removed before the next pass, so it cannot act on the shared image or
        // write to the next capture.
        Destroy(&finger.gameObject());
        world->Step();
    }
}

// --- Dialogue --------------------------------------------------------------------------

class RecordingDialogWindow : public DialogWindow {
public:
    static void Describe(TypeBuilder<RecordingDialogWindow>& t) { t.Base<DialogWindow>(); }
    std::vector<DialogHolder*> shown;
    // Does not call the base class: the request is only recorded, and the holder stays owned by
    // the test.
    void StartShowDialog(DialogHolder* holder) override { shown.push_back(holder); }
};

TEST_F(TutorialHelpersTest, TheDialogueMovesOnWhenClosedAndDropsItsListener) {
    // The type is registered before a component of it is added, as the fixture does for its own
    // test types.
    TypeRegistry::Global().Register<RecordingDialogWindow>("Test.RecordingDialogWindow");
    Boot({P::showJoystickTutor, P::lookAroundTutor, P::killEnemyTutor});
    auto& window = Add<RecordingDialogWindow>("Window");
    auto& close = Add<Button>("Close");
    DialogHolder dialog;
    dialog.replicas = {Replica{"Hello", nullptr, false}};
    auto& helper = Add<DialogTutorialHelper>("Dialogue");
    helper.tutorialPhaseName = P::showJoystickTutor;
    helper.nextTutorialPhase = P::lookAroundTutor;
    helper.dialogWindow = Ref<DialogWindow>(&window);
    helper.closeDialogButton = Ref<Button>(&close);
    helper.tutorialDialog = Ref<DialogHolder>(&dialog);
    LevelReady();
    tutorial->ActivateTutorialPhase(P::showJoystickTutor);  // started twice: still one listener

    // Both starts ask the window to show the dialogue, so the second start did reach the helper.
    // The single listener below is therefore due to the helper, not to a skipped start.
    EXPECT_EQ(window.shown, (std::vector<DialogHolder*>{&dialog, &dialog}));
    EXPECT_EQ(close.onClick.runtimeListenerCount(), 1u);
    close.Press();
    EXPECT_EQ(tutorial->GetCurrentTutorialPhase(), P::lookAroundTutor);
    // The listener is gone once the phase has moved on, so a later press of the button no longer
    // reaches this helper.
    EXPECT_EQ(close.onClick.runtimeListenerCount(), 0u);
}

}  // namespace
}  // namespace sky::test
