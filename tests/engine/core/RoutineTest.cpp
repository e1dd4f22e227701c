/*
 * Drives coroutines and delayed calls on one component by stepping a world in frames of 0.1 s.
 * Runner's routines leave their trace in `steps` and `ticks`, and the tests compare that trace
 * after a known number of frames, so the waits can be checked without real time passing. Routines
 * and delayed calls are tracked separately by the world and part ways on deactivation: routines
 * stop, delayed calls still fire. Both end when the component is destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace sky {
namespace {

// Each routine notes a step right after a wait, so the list shows which wait has ended.
class Runner : public MonoBehaviour {
public:
    std::vector<std::string> steps;
    int ticks = 0;
    bool flag = false;

    // Counts before it waits, so the first tick falls inside StartRoutine. After the n-th tick it
    // still waits once more and needs a further frame to finish.
    Routine Counting(int n) {
        for (int i = 0; i < n; ++i) {
            ++ticks;
            co_await NextFrame();
        }
    }
    // A wait in game time followed by one in real time, so a paused clock must hold the first and
    // not the second.
    Routine Timed() {
        steps.push_back("start");
        co_await WaitForSeconds(1.0f);
        steps.push_back("game");
        co_await WaitForSecondsRealtime(1.0f);
        steps.push_back("real");
    }
    // Both waits watch the same flag, so it has to go true and then false again for the routine to
    // end.
    Routine Waiting() {
        co_await WaitUntil([this] { return flag; });
        steps.push_back("until");
        co_await WaitWhile([this] { return flag; });
        steps.push_back("while");
    }
    Routine Child() {
        steps.push_back("child");
        co_await NextFrame();
        steps.push_back("child-done");
    }
    Routine Parent() {
        steps.push_back("parent");
        co_await Child();
        steps.push_back("parent-done");
    }
    // Records whether it really resumed inside a fixed step, not merely that it resumed.
    Routine Fixed() {
        co_await WaitForFixedUpdate();
        steps.push_back(Time::inFixedTimeStep() ? "fixed" : "not-fixed");
        co_await WaitForEndOfFrame();
        steps.push_back("end");
    }
    Routine Throws() {
        co_await NextFrame();
        throw std::runtime_error("boom");
    }

    // Notes the game time in tenths of a second. Adding 0.5 before the cast rounds to the nearest,
    // so a sum that lands at 0.2999 still gives 3 and not 2.
    void Ping() { steps.push_back("ping@" + std::to_string(static_cast<int>(Time::time() * 10 + 0.5f))); }
    void Pong() { steps.push_back("pong"); }

    // Registering the methods is what lets Invoke, CancelInvoke and SendMessage find them by name.
    static void Describe(TypeBuilder<Runner>& t) {
        t.Base<MonoBehaviour>();
        t.Method("Ping", &Runner::Ping);
        t.Method("Pong", &Runner::Pong);
    }
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterCoreTypes(TypeRegistry::Global());
        TypeRegistry::Global().Register<Runner>("Runner");
        // A fixed frame length makes the frame counts in the tests stand for exact times: ten
        // frames are one second.
        world.SetFrameDelta(0.1f);
        runner = &GameObject::Create("runner").AddComponent<Runner>();
    }
    World world;
    Runner* runner = nullptr;
};

TEST_F(RoutineTest, RunsAtOnceUpToTheFirstWaitThenOneStepPerFrame) {
    auto h = runner->StartRoutine(runner->Counting(3));
    EXPECT_EQ(runner->ticks, 1);
    EXPECT_TRUE(runner->IsRoutineRunning(h));
    world.Step();
    EXPECT_EQ(runner->ticks, 2);
    world.Step();
    EXPECT_EQ(runner->ticks, 3);
    // The third tick has already happened; this frame only resumes the loop, finds i equal to 3
    // and ends the routine.
    world.Step();
    EXPECT_FALSE(runner->IsRoutineRunning(h));
}

TEST_F(RoutineTest, GameSecondsStopWhilePausedRealSecondsDoNot) {
    runner->StartRoutine(runner->Timed());
    Time::SetTimeScale(0);
    // Two real seconds pass, twice the wait, but at scale 0 no game time does.
    world.StepFrames(20);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"start"}));
    Time::SetTimeScale(1);
    // Ten frames of 0.1 s make up the full game second, and the real-time wait starts only after
    // that.
    world.StepFrames(10);
    EXPECT_EQ(runner->steps.back(), "game");
    Time::SetTimeScale(0);
    world.StepFrames(10);
    EXPECT_EQ(runner->steps.back(), "real");
}

TEST_F(RoutineTest, UntilAndWhilePredicates) {
    runner->StartRoutine(runner->Waiting());
    world.StepFrames(3);
    EXPECT_TRUE(runner->steps.empty());
    runner->flag = true;
    world.Step();
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"until"}));
    // The flag is still true here, so WaitWhile holds the routine until it is cleared.
    world.StepFrames(2);
    runner->flag = false;
    world.Step();
    EXPECT_EQ(runner->steps.back(), "while");
}

TEST_F(RoutineTest, AwaitingAnotherRoutineResumesWhenItEnds) {
    runner->StartRoutine(runner->Parent());
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"parent", "child"}));
    world.Step();
    // The parent goes on in the same frame in which the child ends, without a frame in between.
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"parent", "child", "child-done", "parent-done"}));
}

TEST_F(RoutineTest, FixedStepAndEndOfFrameWaits) {
    runner->StartRoutine(runner->Fixed());
    world.Step();  // 0.1 s: five fixed steps; resumes after the first one
    // The end-of-frame wait starts during a fixed step and still completes within the same frame,
    // so one Step yields both entries.
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"fixed", "end"}));
}

TEST_F(RoutineTest, DeactivationStopsRoutinesButDisablingDoesNot) {
    auto h1 = runner->StartRoutine(runner->Counting(100));
    runner->SetEnabled(false);
    world.Step();
    // The second tick comes from the frame stepped while the component was disabled.
    EXPECT_EQ(runner->ticks, 2);
    EXPECT_TRUE(runner->IsRoutineRunning(h1));
    runner->gameObject().SetActive(false);
    EXPECT_FALSE(runner->IsRoutineRunning(h1));
    // Switching the object back on does not revive the stopped routine, so the count stays at 2.
    runner->gameObject().SetActive(true);
    world.StepFrames(3);
    EXPECT_EQ(runner->ticks, 2);
    // Starting on an inactive object does nothing.
    runner->gameObject().SetActive(false);
    // The handle is empty and not even the part before the first wait runs, which would have
    // raised the count to 3.
    EXPECT_FALSE(runner->StartRoutine(runner->Counting(5)));
    EXPECT_EQ(runner->ticks, 2);
}

TEST_F(RoutineTest, RoutineNeverResumesAfterItsComponentIsGone) {
    runner->StartRoutine(runner->Counting(100));
    Destroy(runner);
    world.StepFrames(3);  // would crash or count on a dead component
    EXPECT_EQ(world.routines().count(), 0u);
}

TEST_F(RoutineTest, StopByHandleAndStopAll) {
    auto a = runner->StartRoutine(runner->Counting(100));
    auto b = runner->StartRoutine(runner->Counting(100));
    runner->StopRoutine(a);
    EXPECT_FALSE(runner->IsRoutineRunning(a));
    EXPECT_TRUE(runner->IsRoutineRunning(b));
    runner->StopAllRoutines();
    EXPECT_FALSE(runner->IsRoutineRunning(b));
}

TEST_F(RoutineTest, AnExceptionEndsOnlyThatRoutine) {
    auto bad = runner->StartRoutine(runner->Throws());
    auto good = runner->StartRoutine(runner->Counting(5));
    // Throws waits a frame before throwing, so the exception surfaces here in the world's step and
    // not inside StartRoutine.
    world.Step();
    EXPECT_FALSE(runner->IsRoutineRunning(bad));
    EXPECT_TRUE(runner->IsRoutineRunning(good));
}

TEST_F(RoutineTest, DelayedCallsFireInDueOrderAndAllowSeveralPending) {
    // Queued out of order on purpose: due at 0.3, 0.1 and 0.2 s, they must fire as ping, pong,
    // ping. Two pending calls of the same method do not replace each other.
    runner->Invoke(&Runner::Ping, 0.3f);
    runner->Invoke(&Runner::Ping, 0.1f);
    runner->Invoke("Pong", 0.2f);
    EXPECT_TRUE(runner->IsInvoking(&Runner::Ping));
    EXPECT_TRUE(runner->IsInvoking("Pong"));
    world.StepFrames(4);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"ping@1", "pong", "ping@3"}));
    EXPECT_FALSE(runner->IsInvoking());
}

TEST_F(RoutineTest, DelayedCallsSurviveDeactivationAndDieWithTheComponent) {
    runner->Invoke(&Runner::Pong, 0.1f);
    // Unlike a routine, a pending call keeps its due time and fires on the inactive object.
    runner->gameObject().SetActive(false);
    world.StepFrames(2);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"pong"}));
    runner->Invoke(&Runner::Pong, 0.1f);
    Destroy(runner);
    world.StepFrames(3);
    EXPECT_EQ(world.invokes().count(), 0u);
}

TEST_F(RoutineTest, CancelInvokeByMethodAndByName) {
    runner->Invoke(&Runner::Ping, 0.1f);
    runner->Invoke(&Runner::Pong, 0.1f);
    // The call was made by method pointer and is cancelled by name, so both forms must lead to the
    // same entry.
    runner->CancelInvoke("Ping");  // the registered name of &Runner::Ping
    EXPECT_FALSE(runner->IsInvoking(&Runner::Ping));
    runner->CancelInvoke(&Runner::Pong);
    world.StepFrames(3);
    EXPECT_TRUE(runner->steps.empty());
    // An unregistered name is reported by the return value and queues nothing.
    EXPECT_FALSE(runner->Invoke("Missing", 0.1f));
}

TEST_F(RoutineTest, InvokeRepeatingFiresEachPeriod) {
    runner->InvokeRepeating(&Runner::Pong, 0.1f, 0.2f);
    // The fourth call would be due at 0.7 s, after the six frames end at 0.6 s.
    world.StepFrames(6);  // due at 0.1, 0.3, 0.5
    EXPECT_EQ(runner->steps.size(), 3u);
    runner->CancelInvoke();
    world.StepFrames(4);
    EXPECT_EQ(runner->steps.size(), 3u);
}

TEST_F(RoutineTest, SendMessageNeedsNoReceiver) {
    auto& go = runner->gameObject();
    // Returns how many receivers were called; a message that nobody handles gives 0 and is no
    // error.
    EXPECT_EQ(go.SendMessage("Pong"), 1);
    EXPECT_EQ(go.SendMessage("Nobody"), 0);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"pong"}));
}

}  // namespace
}  // namespace sky
