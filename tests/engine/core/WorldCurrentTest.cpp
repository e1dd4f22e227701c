// Which world is current when several exist and go in any order.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"

namespace sky {
namespace {

TEST(WorldCurrentTest, TheNewestLiveWorldIsCurrentWhateverOrderWorldsGoIn) {
    auto a = std::make_unique<World>();
    EXPECT_EQ(World::Current(), a.get());
    auto b = std::make_unique<World>();
    auto c = std::make_unique<World>();
    EXPECT_EQ(World::Current(), c.get());

    b.reset();  // not current: nothing changes
    EXPECT_EQ(World::Current(), c.get());
    c.reset();  // falls back past the dead one
    EXPECT_EQ(World::Current(), a.get());

    auto d = std::make_unique<World>();
    a.reset();
    EXPECT_EQ(World::Current(), d.get());
    d.reset();
    EXPECT_EQ(World::Current(), nullptr);
}

TEST(WorldCurrentTest, SteppingAWorldMakesItCurrentForTheFrameThenRestoresALiveOne) {
    World a;
    World b;
    a.StepFrames(1);
    EXPECT_EQ(World::Current(), &b);
    {
        World c;
        c.StepFrames(1);
        EXPECT_EQ(World::Current(), &c);
    }
    b.StepFrames(1);
    EXPECT_EQ(World::Current(), &b);
}

}  // namespace
}  // namespace sky
