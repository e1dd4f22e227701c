// Pause service: time scale 0 and 1, the paused test, and game time that
// stops while paused.
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "framework/PauseManager.h"

namespace sky {
namespace {

TEST(PauseManager, PausesAndResumesGameTime) {
    World world;
    world.SetFrameDelta(0.25f);
    PauseManager& pause = GameObject::Create("Pause").AddComponent<PauseManager>();
    world.Step();
    EXPECT_FALSE(pause.IsPaused());
    const float before = Time::time();

    pause.PauseGame();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(pause.IsPaused());
    world.StepFrames(4);
    EXPECT_EQ(Time::time(), before);
    pause.PauseGame();  // no count: the last call wins
    pause.ResumeGame();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(pause.IsPaused());
    world.StepFrames(4);
    EXPECT_FLOAT_EQ(Time::time(), before + 1.0f);

    Time::SetTimeScale(0.5f);  // slowed elsewhere: not paused
    EXPECT_FALSE(pause.IsPaused());
    Time::SetTimeScale(std::numeric_limits<float>::denorm_min());
    EXPECT_TRUE(pause.IsPaused());
    pause.ResumeGame();
}

}  // namespace
}  // namespace sky
