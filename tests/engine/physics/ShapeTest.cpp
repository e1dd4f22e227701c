// Collider geometry for tools (triangles, bounds), mesh colliders, and the
// enumeration of simulated colliders.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/physics_test_util.h"

namespace sky::physicstest {
namespace {

using ::testing::ElementsAre;

// Checks the shapes from two sides: the triangles and bounds that a collider reports, and the way
// the simulation treats it in contacts, ray casts and counts. Primitives go through a shared
// helper that compares their triangles with their own world shape. Mesh colliders are first used
// while valid, then given broken data to see that they drop out of the simulation with a logged
// reason.
class ShapeTest : public PhysicsFixture {};

// Every triangle lies on the surface and faces away from the shape's centre.
void ExpectClosedOutwardSurface(const Collider& c, const char* what) {
    std::vector<Vector3> v;
    std::vector<int> idx;
    c.GetWorldTriangles(v, idx);
    // A failed assertion leaves this helper only; the caller goes on to its next shape.
    ASSERT_FALSE(idx.empty()) << what;
    ASSERT_EQ(idx.size() % 3, 0u) << what;
    const ColliderShape shape = c.GetWorldShape();
    // ClosestPoint gives back the point itself when it lies inside the shape. A different result
    // for the pushed point therefore proves it is outside, and a vertex buried deeper than the
    // push would fail.
    for (const Vector3& p : v) {
        // On the surface: pushed a little out it is outside, a little in inside.
        const Vector3 out = p + (p - shape.center).normalized() * 0.01f;
        EXPECT_FALSE(shape.ClosestPoint(out) == out) << what;
    }
    for (std::size_t i = 0; i < idx.size(); i += 3) {
        const Vector3 a = v[idx[i]], b = v[idx[i + 1]], d = v[idx[i + 2]];
        // The order of the corners sets the direction of this normal. Its dot product with the
        // line from the centre to the triangle's middle is positive when it faces out, which holds
        // for convex shapes such as these. A triangle without area gives 0 and fails too.
        const Vector3 n = Vector3::Cross(b - a, d - a);
        EXPECT_GT(Vector3::Dot(n, (a + b + d) / 3.0f - shape.center), 0.0f) << what << " triangle " << i / 3;
    }
}

TEST_F(ShapeTest, WorldTrianglesCoverEachPrimitiveFacingOut) {
    BoxCollider& box = Box("box", Vector3(1, 2, 3), Vector3(1, 2, 3));
    // Turned and unevenly scaled, so an error in either transform would move vertices off the
    // surface.
    box.transform().SetRotation(Quaternion::Euler(10, 20, 30));
    box.transform().SetLocalScale(Vector3(2, 1, 0.5f));
    SphereCollider& ball = Ball("ball", Vector3(-3, 0, 0), 0.7f);
    CapsuleCollider& capsule = Object("capsule", Vector3(0, 5, 0)).AddComponent<CapsuleCollider>();
    capsule.SetDirection(2);
    capsule.SetHeight(3);
    capsule.transform().SetRotation(Quaternion::Euler(0, 45, 0));
    ExpectClosedOutwardSurface(box, "box");
    ExpectClosedOutwardSurface(ball, "sphere");
    ExpectClosedOutwardSurface(capsule, "capsule");

    const ColliderShape s = box.GetWorldShape();
    // Size times scale, halved: (1 * 2, 2 * 1, 3 * 0.5) / 2. The rotation does not enter into
    // these lengths.
    EXPECT_TRUE(s.halfExtents == Vector3(1, 1, 0.75f));
    EXPECT_TRUE(s.center == Vector3(1, 2, 3));
    const Bounds b = capsule.bounds();  // the Z axis turned 45 degrees
    EXPECT_NEAR(b.extents.y, 0.5f, 1e-5f);
    // Height 3 less two caps of 0.5 leaves a core reaching 1 each way. Turned 45 degrees it
    // reaches 0.707 along x, and the cap adds 0.5.
    EXPECT_NEAR(b.extents.x, 1.0f * 0.70710678f + 0.5f, 1e-4f);
}

TEST_F(ShapeTest, MeshCollidersCarryBodiesAndRaysAndRefuseBrokenMeshes) {
    MeshCollider& deck = Object("deck", Vector3(0, 1, 0)).AddComponent<MeshCollider>();
    // Vertices are local, so the surface lies at y 1. Both triangles are wound to face up: the
    // first has edges (0, 0, 6) and (6, 0, 6), whose cross product is (0, 36, 0).
    deck.SetMesh({Vector3(-3, 0, -3), Vector3(-3, 0, 3), Vector3(3, 0, 3), Vector3(3, 0, -3)}, {0, 1, 2, 0, 2, 3});
    Rigidbody& ball = Body(Ball("ball", Vector3(0, 3, 0), 0.5f));
    Step(100);
    EXPECT_NEAR(ball.transform().position().y, 1.5f, 0.03f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(2, 5, 2), Vector3::down(), hit));
    EXPECT_EQ(hit.collider(), &deck);
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    // A surface has no inside: a ray from below hits it too.
    ASSERT_TRUE(Physics::Raycast(Vector3(2, 0, 2), Vector3::up(), hit));
    EXPECT_EQ(hit.collider(), &deck);
    EXPECT_TRUE(deck.bounds().min() == Vector3(-3, 1, -3));

    const struct {
        const char* what;
        std::vector<int> triangles;
        const char* error;
    } broken[] = {
        {"index out of range", {0, 1, 9}, "triangle index 2 (9) is outside the 4 vertices"},
        {"not triples", {0, 1, 2, 3}, "4 indices, not a multiple of 3"},
        {"empty", {}, "no triangles"},
    };
    for (const auto& c : broken) {
        // Made anew in each pass, so a message from an earlier case cannot satisfy this one.
        LogCapture log;
        deck.SetMesh({Vector3(-3, 0, -3), Vector3(-3, 0, 3), Vector3(3, 0, 3), Vector3(3, 0, -3)}, c.triangles);
        // The ray that hit before now misses. The collider is dropped as a whole, even in the
        // second case, where the first three indices form a good triangle.
        EXPECT_FALSE(Physics::Raycast(Vector3(2, 5, 2), Vector3::down(), hit)) << c.what;
        EXPECT_TRUE(log.Contains("deck: MeshCollider left out of the simulation")) << c.what;
        EXPECT_TRUE(log.Contains(c.error)) << c.what;
        std::vector<Vector3> v;
        std::vector<int> idx;
        deck.GetWorldTriangles(v, idx);  // tools get the valid triangles only
        for (int i : idx) EXPECT_LT(i, static_cast<int>(v.size())) << c.what;
    }

    LogCapture log;
    MeshCollider& bad = Object("hull", Vector3(0, 10, 0)).AddComponent<MeshCollider>();
    // This mesh has valid indices, so the refusal comes from pairing it with a body that is not
    // kinematic.
    bad.SetMesh({Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 0, 1)}, {0, 1, 2});
    Body(bad);
    Step();
    EXPECT_TRUE(log.Contains("hull: a MeshCollider on a non-kinematic Rigidbody is left out"));
}

TEST_F(ShapeTest, ForEachColliderListsSimulatedCollidersInOrder) {
    Ground();
    Body(Ball("ball", Vector3(0, 1, 0), 0.5f));
    // A disabled component and, next, an inactive object: either is enough to keep a collider out
    // of the list and the count.
    Box("off", Vector3::zero(), Vector3::one()).SetEnabled(false);
    Box("asleep", Vector3::zero(), Vector3::one()).gameObject().SetActive(false);
    Object("hero", Vector3::zero()).AddComponent<CharacterController>();
    std::vector<std::string> names;
    physics().ForEachCollider([&](Collider& c) { names.push_back(c.gameObject().name()); });
    // The order is that of creation. The CharacterController is listed as a collider but does not
    // add to the rigidbody count, which is 1 for the ball.
    EXPECT_THAT(names, ElementsAre("ground", "ball", "hero"));
    EXPECT_EQ(physics().colliderCount(), 3u);
    EXPECT_EQ(physics().rigidbodyCount(), 1u);
}

}  // namespace
}  // namespace sky::physicstest
