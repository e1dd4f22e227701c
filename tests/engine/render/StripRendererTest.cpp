/*
 * Drives a trail and a line renderer through small scenes and checks the points they hold. The
 * trail gathers points during world steps, so the fixed frame delta decides which are too old; the
 * line holds what is set by hand and is read back without a step.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace sky {
namespace {

TEST(TrailRendererTest, RecordsMovedPositionsAndDropsPointsOlderThanItsTime) {
    World world;
    world.SetFrameDelta(0.1f);
    GameObject& go = GameObject::Create("Bullet");
    auto& trail = go.AddComponent<TrailRenderer>();
    // After ten steps of 0.1 s, x = 7 is 0.3 s old and stays, while x = 6 is 0.4 s old and goes.
    trail.time = 0.35f;
    trail.minVertexDistance = 0.5f;
    for (int i = 1; i <= 10; ++i) {
        go.transform().SetPosition({static_cast<float>(i), 0, 0});
        world.Step();
    }
    // Points of the last 0.35 s: x = 7..10.
    ASSERT_EQ(trail.positionCount(), 4);
    EXPECT_EQ(trail.GetPosition(0), Vector3(7, 0, 0));
    EXPECT_EQ(trail.GetPosition(3), Vector3(10, 0, 0));

    go.transform().SetPosition({10.2f, 0, 0});  // closer than minVertexDistance
    world.Step();
    EXPECT_EQ(trail.GetPosition(trail.positionCount() - 1), Vector3(10, 0, 0));
    EXPECT_EQ(trail.DrawnPoints().back().position, Vector3(10.2f, 0, 0));  // the head follows anyway

    trail.emitting = false;
    // Five steps take 0.5 s, longer than the 0.35 s a point lives.
    world.StepFrames(5);
    EXPECT_EQ(trail.positionCount(), 0);
    trail.emitting = true;
    // With no point left to measure from, a resting object records one at once.
    world.Step();
    EXPECT_EQ(trail.positionCount(), 1);
    trail.Clear();
    EXPECT_EQ(trail.positionCount(), 0);
}

TEST(LineRendererTest, PositionsResizeAndLocalSpaceFollowsTheTransform) {
    World world;
    GameObject& go = GameObject::Create("Beam");
    auto& line = go.AddComponent<LineRenderer>();
    line.SetPositionCount(2);
    line.SetPosition(0, {0, 0, 0});
    line.SetPosition(1, {1, 0, 0});
    line.SetPosition(5, {9, 9, 9});  // ignored
    // The added point copies the last one.
    line.SetPositionCount(3);
    EXPECT_EQ(line.GetPosition(2), Vector3(1, 0, 0));
    EXPECT_EQ(line.GetPosition(7), Vector3::zero());
    go.transform().SetPosition({0, 5, 0});
    EXPECT_EQ(line.WorldPositions()[1], Vector3(1, 0, 0));
    line.useWorldSpace = false;
    EXPECT_EQ(line.WorldPositions()[1], Vector3(1, 5, 0));
    line.SetPositionCount(1);
    EXPECT_EQ(line.positionCount(), 1);
}

}  // namespace
}  // namespace sky
