// The own thread of a stand-in SDK: on the game clock its jobs run on the
// thread at the start of the first frame whose time reaches them, in due
// then post order, never while a frame runs; in real time they run on
// their own; stopping drops what is queued.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/World.h"
#include "sdk/platform/StandInClock.h"
#include "sdk/platform/StandInThread.h"

namespace sky {
namespace {

struct Arrivals {
    std::mutex mutex;
    std::vector<std::string> names;
    std::vector<std::thread::id> threads;

    std::function<void()> Job(std::string name) {
        return [this, name] {
            std::lock_guard lock(mutex);
            names.push_back(name);
            threads.push_back(std::this_thread::get_id());
        };
    }
    std::vector<std::string> Names() {
        std::lock_guard lock(mutex);
        return names;
    }
};

class StandInThreadTest : public ::testing::Test {
protected:
    void TearDown() override { StandInClock::SetTiming(StandInTiming::GameClock); }
};

TEST_F(StandInThreadTest, GameClockJobsArriveBeforeTheFrameThatReachesThem) {
    World world;
    world.SetFrameDelta(0.25f);
    Arrivals arrivals;
    auto thread = std::make_unique<StandInThread>();
    thread->Post(1.0f, arrivals.Job("1.0"));
    thread->Post(0.3f, arrivals.Job("0.3"));
    thread->Post(0.25f, arrivals.Job("0.25 first"));
    thread->Post(0.25f, arrivals.Job("0.25 second"));
    thread->Post(0.0f, [&] {
        arrivals.Job("0")();
        thread->Post(0.0f, arrivals.Job("posted by a job"));  // due now: still this frame
    });

    // What has arrived when each frame's work begins, and whether anything
    // came in while the frame ran.
    std::vector<std::vector<std::string>> seen;
    std::size_t atInput = 0;
    bool arrivedMidFrame = false;
    world.AddPhaseCallback(WorldPhase::Input, [&] {
        seen.push_back(arrivals.Names());
        atInput = seen.back().size();
    });
    world.AddPhaseCallback(WorldPhase::EndOfFrame, [&] { arrivedMidFrame |= arrivals.Names().size() != atInput; });
    world.StepFrames(5);

    using V = std::vector<std::string>;
    const V frame1{"0", "0.25 first", "0.25 second", "posted by a job"};
    V frame2 = frame1;
    frame2.push_back("0.3");
    V frame4 = frame2;
    frame4.push_back("1.0");
    EXPECT_EQ(seen, (std::vector<V>{frame1, frame2, frame2, frame4, frame4}));
    EXPECT_FALSE(arrivedMidFrame);
    for (std::thread::id id : arrivals.threads) EXPECT_EQ(id, thread->id());
    EXPECT_NE(thread->id(), std::this_thread::get_id());
}

TEST_F(StandInThreadTest, AJobPostedDuringAFrameWaitsForTheNextFrameEvenWhenDue) {
    World world;
    world.SetFrameDelta(0.25f);
    world.StepFrames(2);
    Arrivals arrivals;
    StandInThread thread;
    std::size_t queuedAfterPosting = 0;
    bool posted = false;
    world.AddPhaseCallback(WorldPhase::Input, [&] {
        if (posted) return;
        posted = true;
        thread.Post(0.0f, arrivals.Job("posted mid-frame"));
        thread.WaitIdle();  // nothing may run before the next frame starts
        queuedAfterPosting = thread.queuedJobs();
    });
    world.StepFrames(1);
    EXPECT_EQ(queuedAfterPosting, 1u);
    EXPECT_TRUE(arrivals.Names().empty());
    world.StepFrames(1);
    EXPECT_EQ(arrivals.Names(), std::vector<std::string>{"posted mid-frame"});
}

TEST_F(StandInThreadTest, DelaysCountFromTheFrameOfPostingEvenWhilePaused) {
    World world;
    world.SetFrameDelta(0.25f);
    world.StepFrames(4);  // t = 1
    world.time().timeScale = 0;
    Arrivals arrivals;
    StandInThread thread;
    thread.Post(0.5f, arrivals.Job("due at 1.5"));
    world.StepFrames(1);
    EXPECT_TRUE(arrivals.Names().empty());
    world.StepFrames(1);
    EXPECT_EQ(arrivals.Names(), std::vector<std::string>{"due at 1.5"});
}

TEST_F(StandInThreadTest, BetweenFramesAdvanceToAnswersWhatIsDue) {
    Arrivals arrivals;
    StandInThread thread;  // no world: only AdvanceTo moves its clock
    thread.Post(2.0f, arrivals.Job("late"));
    thread.Post(1.0f, arrivals.Job("early"));
    thread.AdvanceTo(1.0);
    EXPECT_EQ(arrivals.Names(), std::vector<std::string>{"early"});
    EXPECT_EQ(thread.queuedJobs(), 1u);
    thread.AdvanceTo(5.0);
    EXPECT_EQ(arrivals.Names(), (std::vector<std::string>{"early", "late"}));
}

TEST_F(StandInThreadTest, RealTimeJobsRunWithoutFrames) {
    StandInClock::SetTiming(StandInTiming::RealTime);
    Arrivals arrivals;
    StandInThread thread;
    thread.Post(0.01f, arrivals.Job("second"));
    thread.Post(0.0f, arrivals.Job("first"));
    thread.WaitIdle();
    EXPECT_EQ(arrivals.Names(), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(arrivals.threads.front(), thread.id());
}

TEST_F(StandInThreadTest, StoppingDropsQueuedJobsAndOutlivesItsWorld) {
    Arrivals arrivals;
    auto world = std::make_unique<World>();
    auto thread = std::make_unique<StandInThread>();
    thread->Post(1e6f, arrivals.Job("never due"));
    world->StepFrames(2);
    world.reset();  // the thread is no longer pumped, and that is all
    thread->Post(0.0f, arrivals.Job("no frame comes"));
    thread.reset();  // returns at once: nothing due is waited for
    EXPECT_TRUE(arrivals.Names().empty());

    StandInClock::SetTiming(StandInTiming::RealTime);
    thread = std::make_unique<StandInThread>();
    thread->Post(3600.0f, arrivals.Job("an hour later"));
    thread.reset();
    EXPECT_TRUE(arrivals.Names().empty());
}

}  // namespace
}  // namespace sky
