// Box and sphere volumes.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "framework/Sphere.h"
#include "framework/SphereCapComponent.h"
#include "framework/SphereComponent.h"
#include "framework/SpatialBounds.h"
#include "framework/TopologyExtension.h"

namespace sky {
namespace {

// Checks point containment, sphere overlap and random points for boxes and spheres placed by a
// transform. Answers come straight from the current transform, so no test steps the world. The
// limits differ by test: a box includes its faces, a sphere that just touches does not overlap,
// and the shared per-axis tests leave their limit out. Those per-axis tests treat a sphere as a
// cube, so they accept corner points that a true distance test rejects.
class VolumesTest : public ::testing::Test {
protected:
    SpatialBounds& Box(const Vector3& size = Vector3::one(), const Vector3& center = Vector3::zero()) {
        auto& b = GameObject::Create("Box").AddComponent<SpatialBounds>();
        b.SetSize(size);
        b.SetCenter(center);
        return b;
    }
    World world;
};

TEST_F(VolumesTest, BoxContainmentFacesIncludedAndScaled) {
    SpatialBounds& box = Box();
    // A unit box reaches 0.5 each way, so this point lies on a face. The scale of 2 below moves
    // that face out to 1.
    EXPECT_TRUE(box.ContainsWorldPoint(Vector3(0.5f, 0, 0)));
    EXPECT_TRUE(box.ContainsWorldPoint(Vector3(-0.5f, 0.5f, -0.5f)));
    EXPECT_FALSE(box.ContainsWorldPoint(Vector3(0.51f, 0, 0)));
    box.transform().SetLocalScale(Vector3(2, 2, 2));
    EXPECT_TRUE(box.ContainsWorldPoint(Vector3(1, 0, 0)));
    EXPECT_FALSE(box.ContainsWorldPoint(Vector3(1.02f, 0, 0)));
    box.transform().SetLocalScale(Vector3::one());
    box.transform().SetPosition(Vector3(10, 0, 0));
    box.transform().SetRotation(Quaternion::Euler(Vector3(0, 90, 0)));
    box.SetSize(Vector3(4, 1, 1));  // long along local x = world z
    EXPECT_TRUE(box.ContainsWorldPoint(Vector3(10, 0, 1.9f)));
    // The point is 1.9 from the centre along world x, where the turned box reaches only 0.5.
    EXPECT_FALSE(box.ContainsWorldPoint(Vector3(11.9f, 0, 0)));
    EXPECT_EQ(box.Value().size(), Vector3(4, 1, 1));
}

TEST_F(VolumesTest, TopAndBottomHalvesExcludeTheCentreHeight) {
    SpatialBounds& box = Box(Vector3(2, 2, 2), Vector3(0, 1, 0));
    EXPECT_TRUE(box.PointOnTopOfBound(Vector3(0, 1.5f, 0)));
    EXPECT_FALSE(box.PointOnBottomOfBound(Vector3(0, 1.5f, 0)));
    EXPECT_TRUE(box.PointOnBottomOfBound(Vector3(0, 0.5f, 0)));
    // At exactly the centre height, y = 1, both tests are false, so the halves do not cover the
    // whole box between them.
    EXPECT_FALSE(box.PointOnTopOfBound(Vector3(0, 1, 0)));
    EXPECT_FALSE(box.PointOnBottomOfBound(Vector3(0, 1, 0)));
    EXPECT_FALSE(box.PointOnTopOfBound(Vector3(0, 3.5f, 0)));  // above, but outside
}

TEST_F(VolumesTest, BoxMeetsSpheresNearerThanTheirRadius) {
    SpatialBounds& box = Box();
    // The nearest face is at x = 0.5, so the distance is 0.9, under the radius of 1. From 1.5 it
    // is exactly 1, which does not count.
    EXPECT_TRUE(box.IsIntersection(Sphere(Vector3(1.4f, 0, 0), 1.0f)));
    EXPECT_FALSE(box.IsIntersection(Sphere(Vector3(1.5f, 0, 0), 1.0f)));  // touching
    EXPECT_TRUE(box.IsIntersection(Sphere(Vector3(0, 0, 0), 0.1f)));     // centre inside
}

TEST_F(VolumesTest, RandomPointsStayWithinTheBoxPerAxis) {
    // A fixed seed repeats the same points on every run.
    Random::InitState(1);
    // Centre plus or minus half the size gives x from 0 to 2 and z from -1 to 3. The zero size
    // pins y to exactly 1.
    SpatialBounds& box = Box(Vector3(2, 0, 4), Vector3(1, 1, 1));
    box.transform().SetPosition(Vector3(100, 0, 0));
    for (int i = 0; i < 100; ++i) {
        const Vector3 p = box.GetRandomPoint(false);
        EXPECT_GE(p.x, 0.0f);
        EXPECT_LE(p.x, 2.0f);
        EXPECT_EQ(p.y, 1.0f);
        EXPECT_GE(p.z, -1.0f);
        EXPECT_LE(p.z, 3.0f);
        const Vector3 w = box.GetRandomPoint(true);
        EXPECT_GE(w.x, 100.0f);
        EXPECT_LE(w.x, 102.0f);
        // Here the flags choose axes: with z off, z stays at the centre's 1. An x of at most 2
        // shows the point is local, without the object's 100.
        const Vector3 flags = box.GetRandomPoint(true, false, false);
        EXPECT_EQ(flags.z, 1.0f);
        EXPECT_LE(flags.x, 2.0f);
    }
    EXPECT_EQ(box.GetPosition(), Vector3(100, 0, 0));
}

TEST_F(VolumesTest, SphereTestsTrueDistanceVersusPerAxisCube) {
    Sphere s(Vector3::zero(), 1.0f);
    // The distance is about 1.13, beyond the radius, though each axis alone is within 1.
    EXPECT_FALSE(s.ContainsWorldPoint(Vector3(0.8f, 0.8f, 0)));
    EXPECT_TRUE(s.ContainsWorldPoint(Vector3(0.5f, 0.5f, 0)));
    GameObject& go = GameObject::Create("Origin");
    EXPECT_TRUE(TopologyExtension::ContainsWorldPoint(s, go.transform(), Vector3(0.8f, 0.8f, 0)));
    EXPECT_FALSE(TopologyExtension::ContainsWorldPoint(s, go.transform(), Vector3(1.0f, 0, 0)));
    auto& box = go.AddComponent<SpatialBounds>();
    box.SetSize(Vector3(1, 1, 1));
    // The shared box test uses the full size, not half of it.
    EXPECT_TRUE(TopologyExtension::ContainsWorldPoint(static_cast<const IBox&>(box), go.transform(),
                                                      Vector3(0.9f, 0, 0)));
}

TEST_F(VolumesTest, SphereComponentAndCap) {
    GameObject& go = GameObject::Create("Sphere");
    go.transform().SetPosition(Vector3(0, 10, 0));
    auto& cap = go.AddComponent<SphereCapComponent>();
    cap.SetRadius(2.0f);
    cap.SetIgnoreUpDownCapHeight(0.5f);
    // The cap cuts the height to 2 - 0.5 = 1.5 above the centre, so the limit is 11.5.
    EXPECT_FALSE(cap.ContainsWorldPoint(Vector3(0, 11.6f, 0)));
    EXPECT_TRUE(cap.ContainsWorldPoint(Vector3(0, 11.4f, 0)));
    EXPECT_TRUE(cap.ContainsWorldPoint(Vector3(1.9f, 10, 1.9f)));  // the shared cube test
    // Overlap uses the full radius, ignoring the cap: 2 + 1 = 3, and 2.9 is nearer while 3.0 only
    // touches.
    EXPECT_TRUE(cap.IsIntersection(Sphere(Vector3(0, 12.9f, 0), 1.0f)));
    EXPECT_FALSE(cap.IsIntersection(Sphere(Vector3(0, 13.0f, 0), 1.0f)));
    auto& sphere = GameObject::Create("S").AddComponent<SphereComponent>();
    // The limit is strict, so with radius 0 not even the centre is inside.
    EXPECT_FALSE(sphere.ContainsWorldPoint(Vector3::zero()));  // radius 0
}

}  // namespace
}  // namespace sky
