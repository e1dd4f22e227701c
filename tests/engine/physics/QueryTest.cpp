// Queries: hit order, layer mask, trigger policy, the start-inside rule,
// fixed buffers, overlaps and closest points.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/physics_test_util.h"

namespace sky::physicstest {
namespace {

using ::testing::ElementsAreArray;

// Casts rays, spheres and boxes through a fixed row of colliders and checks which are found, in
// what order and at what distance. The fixture lays the row along +x, and the two name helpers
// turn results into lists of object names, so that a failed check reads easily and order counts.
// Most tests query without stepping the world, so a transform or layer changed by code must be
// seen by the very next query. Expected distances follow from the positions and sizes in the
// fixture.
std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
    std::vector<std::string> n;
    // An empty hit is listed as "?", so the list keeps its length and a missing collider shows at
    // its place.
    for (const RaycastHit& h : hits) n.push_back(h.collider() ? h.collider()->gameObject().name() : "?");
    return n;
}

// The same for overlap results, which hold references that read as null once the collider is
// destroyed.
std::vector<std::string> Names(const std::vector<Ref<Collider>>& found) {
    std::vector<std::string> n;
    for (const Ref<Collider>& c : found) n.push_back(c ? c->gameObject().name() : "?");
    return n;
}

// Along +x from the origin: a wall (face at 1.5), a trigger ball (surface at
// 3.5), an enemy box (face at 5.5) and a cart body whose child box faces 7.5.
class QueryTest : public PhysicsFixture {
protected:
    QueryTest() {
        // No test here wants bodies to fall.
        Physics::SetGravity(Vector3::zero());
        // Centre 2 less half the size of 1 puts the near face at 1.5; the other distances are
        // found the same way.
        wall = &Box("wall", Vector3(2, 0, 0), Vector3::one());
        trigger = &Ball("trigger", Vector3(4, 0, 0), 0.5f);
        trigger->SetIsTrigger(true);
        enemy = &Box("enemy", Vector3(6, 0, 0), Vector3::one());
        enemy->gameObject().SetLayer(LayerMask::NameToLayer("Enemy"));
        // The body sits 3 m above the ray while its child box lies on it, so the tests can tell
        // the body's transform from the collider's.
        GameObject& cart = Object("cart", Vector3(8, 3, 0));
        cartBody = &cart.AddComponent<Rigidbody>();
        cartBody->SetIsKinematic(true);
        wheel = &Box("wheel", Vector3(8, 0, 0), Vector3::one(), &cart.transform());
    }
    // Not owned: the objects belong to the world. A test that destroys one must not use its
    // pointer afterwards.
    BoxCollider* wall;
    SphereCollider* trigger;
    BoxCollider* enemy;
    Rigidbody* cartBody;
    BoxCollider* wheel;
};

// One filter setting and the names it must let through, nearest first.
struct MaskCase {
    const char* what;
    int mask;
    // The policy of the single call. Ignore and Collide decide alone; only UseGlobal looks at the
    // flag below.
    QueryTriggerInteraction q;
    bool globalHitsTriggers;
    std::vector<std::string> hits;
};

TEST_F(QueryTest, RaycastAllSortsByDistanceAndFiltersByMaskAndTriggerPolicy) {
    const int enemyMask = LayerMask::GetMask("Enemy");
    const MaskCase cases[] = {
        {"everything", Physics::AllLayers, QueryTriggerInteraction::UseGlobal, true, {"wall", "trigger", "enemy", "wheel"}},
        {"triggers ignored", Physics::AllLayers, QueryTriggerInteraction::Ignore, true, {"wall", "enemy", "wheel"}},
        {"global off", Physics::AllLayers, QueryTriggerInteraction::UseGlobal, false, {"wall", "enemy", "wheel"}},
        {"collide overrides global", Physics::AllLayers, QueryTriggerInteraction::Collide, false,
         {"wall", "trigger", "enemy", "wheel"}},
        {"enemy layer only", enemyMask, QueryTriggerInteraction::UseGlobal, true, {"enemy"}},
        {"all but enemy", ~enemyMask, QueryTriggerInteraction::Ignore, true, {"wall", "wheel"}},
        {"nothing", 0, QueryTriggerInteraction::Collide, true, {}},
    };
    for (const MaskCase& c : cases) {
        // Set for each case, because the setting stays in force after the query.
        Physics::SetQueriesHitTriggers(c.globalHitsTriggers);
        const auto hits = Physics::RaycastAll(Vector3::zero(), Vector3(1, 0, 0), 100, c.mask, c.q);
        EXPECT_THAT(Names(hits), ElementsAreArray(c.hits)) << c.what;
    }
    // Set outright, so the part below does not depend on which case ran last.
    Physics::SetQueriesHitTriggers(true);
    // With the default arguments all four are found, the trigger too.
    const auto hits = Physics::RaycastAll(Vector3::zero(), Vector3(1, 0, 0));
    ASSERT_EQ(hits.size(), 4u);
    const float faces[] = {1.5f, 3.5f, 5.5f, 7.5f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(hits[i].distance, faces[i], 1e-3f) << i;
        EXPECT_NEAR(hits[i].point.x, faces[i], 1e-3f) << i;
        // The normal faces back against the ray.
        EXPECT_NEAR(hits[i].normal.x, -1.0f, 1e-3f) << i;
    }
}

// Two colliders of one body on different layers: the mask must be applied to each collider, not to
// the body as a whole.
TEST_F(QueryTest, EachColliderOfABodyIsFilteredOnItsOwnLayerByEveryQuery) {
    // A second member of the cart on the enemy layer, beyond the wheel.
    BoxCollider& armour = Box("armour", Vector3(10, 0, 0), Vector3::one(), &cartBody->transform());
    armour.gameObject().SetLayer(LayerMask::NameToLayer("Enemy"));
    const int enemyMask = LayerMask::GetMask("Enemy");
    // This is the layer called Wall; the fixture's box named "wall" was never put on it.
    const int wallMask = LayerMask::GetMask("Wall");
    const auto ray = [](int mask) {
        return Names(Physics::RaycastAll(Vector3::zero(), Vector3(1, 0, 0), 100, mask, QueryTriggerInteraction::Ignore));
    };
    // The faces are at 5.5 and 9.5, so the enemy comes first. The wheel at 7.5 is left out
    // although it shares a body with the armour.
    EXPECT_THAT(ray(enemyMask), ElementsAreArray({"enemy", "armour"}));
    EXPECT_THAT(ray(~enemyMask), ElementsAreArray({"wall", "wheel"}));
    EXPECT_TRUE(ray(wallMask).empty());  // no collider of any object on it
    // The sphere reaches from x 7.8 to 10.2 and touches both the wheel and the armour; the mask
    // keeps one.
    EXPECT_THAT(Names(Physics::OverlapSphere(Vector3(9, 0, 0), 1.2f, enemyMask)), ElementsAreArray({"armour"}));
    RaycastHit hit;
    // Comes in along -z at x 8, clear of the row, so only the wheel lies in its path.
    ASSERT_TRUE(Physics::SphereCast(Vector3(8, 0, 5), 0.2f, Vector3(0, 0, -1), hit, 10, ~enemyMask));
    EXPECT_EQ(hit.collider(), wheel);
    EXPECT_FALSE(Physics::SphereCast(Vector3(8, 0, 5), 0.2f, Vector3(0, 0, -1), hit, 10, wallMask));
}

TEST_F(QueryTest, RaycastReportsTheNearestWithItsBodyAndTransform) {
    RaycastHit hit;
    // Cast back along the row from beyond its end: the wheel's far face is at 8.5, so the distance
    // is 1.5.
    ASSERT_TRUE(Physics::Raycast(Vector3(10, 0, 0), Vector3(-1, 0, 0), hit));
    EXPECT_EQ(hit.collider(), wheel);
    EXPECT_EQ(hit.rigidbody(), cartBody);
    EXPECT_EQ(hit.transform(), &cartBody->transform());  // the body's, not the child's
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, 1.0f, 1e-3f);
    // The same hit object is used again, so the body of the earlier hit must be replaced by null.
    ASSERT_TRUE(Physics::Raycast(Ray(Vector3::zero(), Vector3(1, 0, 0)), hit));
    EXPECT_EQ(hit.collider(), wall);
    EXPECT_EQ(hit.rigidbody(), nullptr);
    EXPECT_EQ(hit.transform(), &wall->transform());
    // The wall's face at 1.5 is just out of reach.
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3(1, 0, 0), 1.4f));
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3(0, 1, 0)));
    // A zero direction gives no ray to follow and counts as a miss.
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::zero()));
    // A hit kept in a buffer reads as empty once its collider is gone.
    DestroyImmediate(&wall->gameObject());
    EXPECT_EQ(hit.collider(), nullptr);
    EXPECT_EQ(hit.transform(), nullptr);
}

TEST_F(QueryTest, NonAllocKeepsTheNearestHitsThatFitAndLinecastStopsAtItsEnd) {
    std::array<RaycastHit, 2> buffer;
    // Four colliders lie on the ray and two fit. The nearest two must be kept, whatever order they
    // are found in.
    EXPECT_EQ(Physics::RaycastNonAlloc(Vector3::zero(), Vector3(1, 0, 0), buffer), 2);
    EXPECT_EQ(buffer[0].collider(), wall);
    EXPECT_EQ(buffer[1].collider(), trigger);
    std::array<RaycastHit, 8> big;
    // Faces at 1.5, 3.5 and 5.5 are within 6 m, the one at 7.5 is not. The return value counts the
    // filled entries, not the buffer's size.
    EXPECT_EQ(Physics::RaycastNonAlloc(Vector3::zero(), Vector3(1, 0, 0), big, 6.0f), 3);

    RaycastHit hit;
    EXPECT_FALSE(Physics::Linecast(Vector3::zero(), Vector3(1.4f, 0, 0)));
    // Runs from x 5 back to the origin and meets the wall's far face at 2.5, so the distance is
    // 2.5. The trigger in between is ignored.
    ASSERT_TRUE(Physics::Linecast(Vector3(5, 0, 0), Vector3(0, 0, 0), hit, Physics::DefaultRaycastLayers,
                                  QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider(), wall);
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
}

TEST_F(QueryTest, ARayDoesNotHitTheColliderItStartsInNorTheIgnoreRaycastLayer) {
    // Starts at the wall's centre; the wall is not reported, not even where the ray leaves it.
    const auto fromInside = Physics::RaycastAll(Vector3(2, 0, 0), Vector3(1, 0, 0));
    EXPECT_THAT(Names(fromInside), ElementsAreArray({"trigger", "enemy", "wheel"}));
    enemy->gameObject().SetLayer(LayerMask::NameToLayer("IgnoreRaycast"));
    EXPECT_THAT(Names(Physics::RaycastAll(Vector3(2, 0, 0), Vector3(1, 0, 0))), ElementsAreArray({"trigger", "wheel"}));
    // The layer is skipped only because the default mask lacks it; a mask that names every layer
    // finds the enemy again.
    EXPECT_THAT(Names(Physics::RaycastAll(Vector3(2, 0, 0), Vector3(1, 0, 0), 100, Physics::AllLayers)),
                ElementsAreArray({"trigger", "enemy", "wheel"}));
}

TEST_F(QueryTest, QueriesSeeTransformsMovedByCodeInTheSameFrame) {
    // No step follows, so the query itself has to take in the new pose. With the wall gone from
    // the row and triggers ignored, the enemy is nearest.
    wall->transform().SetPosition(Vector3(0, 5, 0));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3(1, 0, 0), hit, 100, Physics::AllLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider(), enemy);
    // A scale of 20 stretches the unit box to z -10 to 10, so a ray from z -20 meets it after 10
    // m. Scale has to reach the shape as well as position.
    wall->transform().SetLocalScale(Vector3(1, 1, 20));
    wall->transform().SetPosition(Vector3(2, 0, 0));
    ASSERT_TRUE(Physics::Raycast(Vector3(2, 0, -20), Vector3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 10.0f, 1e-3f);
}

// Start-inside rule for shape casts: overlaps at the start come first, at
// distance 0, with the cast origin as point and -direction as normal.
TEST_F(QueryTest, ShapeCastsReportWhatTheyStartInAtDistanceZero) {
    // Box and sphere share one table.
    struct Case {
        const char* what;
        bool box;
        Vector3 origin;
        // The sphere's radius, or half the box's edge on each axis.
        float half;
        std::vector<std::string> hits;
        std::vector<float> distances;
    };
    // A cast's distance is the gap between surfaces. From 0 with radius 0.5 the wall is 1.5 - 0.5
    // = 1.0 away; from 1.2 the sphere reaches 1.7 and is already in it. The box at 3.0 spans 2.4
    // to 3.6 and so cuts both the wall, which ends at 2.5, and the trigger, which starts at 3.5.
    const Case cases[] = {
        {"sphere from clear space", false, Vector3::zero(), 0.5f, {"wall", "trigger", "enemy", "wheel"}, {1.0f, 3.0f, 5.0f, 7.0f}},
        {"sphere starting in the wall", false, Vector3(1.2f, 0, 0), 0.5f, {"wall", "trigger", "enemy", "wheel"},
         {0.0f, 1.8f, 3.8f, 5.8f}},
        // Equal distances: creation order.
        {"box starting in the wall and the trigger", true, Vector3(3.0f, 0, 0), 0.6f, {"wall", "trigger", "enemy", "wheel"},
         {0.0f, 0.0f, 1.9f, 3.9f}},
    };
    for (const Case& c : cases) {
        std::array<RaycastHit, 8> hits;
        const int n = c.box ? Physics::BoxCastNonAlloc(c.origin, Vector3(c.half, c.half, c.half), Vector3(1, 0, 0), hits)
                            : Physics::SphereCastNonAlloc(c.origin, c.half, Vector3(1, 0, 0), hits);
        // Only the first n entries were written by this cast; the rest are empty.
        std::vector<RaycastHit> got(hits.begin(), hits.begin() + n);
        EXPECT_THAT(Names(got), ElementsAreArray(c.hits)) << c.what;
        // Bounded by both lengths, so a wrong number of hits is reported by the name check and
        // does not read past the end.
        for (std::size_t i = 0; i < got.size() && i < c.distances.size(); ++i) {
            EXPECT_NEAR(got[i].distance, c.distances[i], 2e-3f) << c.what << " " << i;
            // A start overlap has no surface point to report, so its point and normal are fixed
            // values and can be compared exactly.
            if (c.distances[i] == 0) {
                EXPECT_TRUE(got[i].point == c.origin) << c.what;
                EXPECT_TRUE(got[i].normal == Vector3(-1, 0, 0)) << c.what;
            } else {
                EXPECT_NEAR(got[i].normal.x, -1.0f, 1e-2f) << c.what << " " << i;
            }
        }
    }
    // The single-hit form returns the first of them.
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(Vector3(1.2f, 0, 0), 0.5f, Vector3(1, 0, 0), hit));
    EXPECT_EQ(hit.collider(), wall);
    EXPECT_EQ(hit.distance, 0.0f);
    // The box's front face starts at -3 + 0.5 = -2.5 and reaches the wall at 1.5 after 4 m.
    ASSERT_TRUE(Physics::BoxCast(Vector3(-3, 0, 0), Vector3(0.5f, 0.5f, 0.5f), Vector3(1, 0, 0), hit));
    EXPECT_EQ(hit.collider(), wall);
    EXPECT_NEAR(hit.distance, 4.0f, 2e-3f);
    // The wall is 1.0 away and the cast ends at 0.9.
    EXPECT_FALSE(Physics::SphereCast(Vector3::zero(), 0.5f, Vector3(1, 0, 0), hit, 0.9f));
}

TEST_F(QueryTest, GroundSphereCastOfTheHero) {
    BoxCollider& ground = Ground();
    ground.gameObject().SetLayer(LayerMask::NameToLayer("Ground"));
    const int groundMask = LayerMask::GetMask("Ground");
    RaycastHit hit;
    // The sphere's lowest point is at 0.3 - 0.25 = 0.05, which is the distance left to the ground
    // at 0.
    ASSERT_TRUE(Physics::SphereCast(Vector3(0, 0.3f, 0), 0.25f, Vector3::down(), hit, 1.0f, groundMask,
                                    QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider(), &ground);
    EXPECT_NEAR(hit.distance, 0.05f, 2e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 0.0f, 2e-3f);
    // The pivot sunk into the ground: grounded at distance 0.
    ASSERT_TRUE(Physics::SphereCast(Vector3(0, 0.1f, 0), 0.25f, Vector3::down(), hit, 1.0f, groundMask));
    // The sphere begins 0.15 m deep in the ground. The start overlap gives 0 and the normal
    // opposite to the cast, which for a cast straight down is up.
    EXPECT_EQ(hit.distance, 0.0f);
    EXPECT_TRUE(hit.normal == Vector3::up());
    // The lowest point is at 1.25, farther up than the 1.0 m the cast may go.
    EXPECT_FALSE(Physics::SphereCast(Vector3(0, 1.5f, 0), 0.25f, Vector3::down(), hit, 1.0f, groundMask));
}

TEST_F(QueryTest, RagdollStandUpBoxCastSeesItsOwnBonesAndACarAbove) {
    // Hips of a lying ragdoll and a bone beside them, a trigger around them,
    // and a car 1.5 m above the cast start.
    GameObject& root = Object("ragdoll", Vector3(20, 0, 0));
    // Its top is at y 0.35. Each bone has a body of its own, so a hit's transform is the bone and
    // not the root.
    BoxCollider& hips = Box("hips", Vector3(20, 0.2f, 0), Vector3(0.4f, 0.3f, 0.3f), &root.transform());
    Body(hips).SetIsKinematic(true);
    BoxCollider& spine = Box("spine", Vector3(20, 0.45f, 0), Vector3(0.3f, 0.3f, 0.3f), &root.transform());
    Body(spine).SetIsKinematic(true);
    Box("zone", Vector3(20, 1, 0), Vector3(3, 3, 3)).SetIsTrigger(true);
    BoxCollider& car = Box("car", Vector3(20, 2.4f, 0), Vector3(2, 0.6f, 4));
    std::array<RaycastHit, 15> hits;
    // At y 0.4 with a half height of 0.1 the box spans 0.3 to 0.5 and cuts into both hips and
    // spine.
    const Vector3 from = hips.transform().position() + Vector3(0, 0.2f, 0);
    const int n = Physics::BoxCastNonAlloc(from, Vector3(0.2f, 0.1f, 0.1f), Vector3::up(), hits,
                                           hips.transform().rotation(), 2.0f, Physics::AllLayers,
                                           QueryTriggerInteraction::Ignore);
    // Hips, spine and car: the trigger zone also surrounds the start but is ignored.
    ASSERT_EQ(n, 3);
    // Both are at distance 0, so creation order decides and the hips come first.
    EXPECT_EQ(hits[0].collider(), &hips);  // both overlapped at the start
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_EQ(hits[1].collider(), &spine);
    EXPECT_EQ(hits[1].distance, 0.0f);
    EXPECT_EQ(hits[2].collider(), &car);
    EXPECT_NEAR(hits[2].distance, 2.1f - 0.4f - 0.1f, 2e-3f);
    // Every non-trigger hit belongs to the ragdoll: room to stand up, once the car leaves.
    car.transform().SetPosition(Vector3(20, 5, 0));
    // The car's underside is now at 4.7, while the box's top reaches only 0.5 + 2.0 = 2.5.
    ASSERT_EQ(Physics::BoxCastNonAlloc(from, Vector3(0.2f, 0.1f, 0.1f), Vector3::up(), hits, hips.transform().rotation(),
                                       2.0f, Physics::AllLayers, QueryTriggerInteraction::Ignore),
              2);
    EXPECT_TRUE(hits[0].transform()->IsChildOf(root.transform()));
    EXPECT_TRUE(hits[1].transform()->IsChildOf(root.transform()));
}

TEST_F(QueryTest, OverlapSphereListsNearestSurfacesFirstAndFillsFixedBuffers) {
    // The sphere spans x 1.8 to 5.8. Its centre lies in the trigger, the wall's surface is 1.3
    // away and the enemy's 1.7; the wheel at 7.5 is out of reach. Order follows the surfaces, not
    // the centres.
    EXPECT_THAT(Names(Physics::OverlapSphere(Vector3(3.8f, 0, 0), 2.0f)), ElementsAreArray({"trigger", "wall", "enemy"}));
    EXPECT_THAT(Names(Physics::OverlapSphere(Vector3(3.8f, 0, 0), 2.0f, Physics::AllLayers, QueryTriggerInteraction::Ignore)),
                ElementsAreArray({"wall", "enemy"}));
    EXPECT_THAT(Names(Physics::OverlapSphere(Vector3(3.8f, 0, 0), 2.0f, LayerMask::GetMask("Enemy"))),
                ElementsAreArray({"enemy"}));
    // The sphere lies wholly inside the box and touches no face, yet the overlap counts: shapes
    // are solid.
    EXPECT_THAT(Names(Physics::OverlapSphere(Vector3(8, 0, 0), 0.1f)), ElementsAreArray({"wheel"}));
    std::array<Ref<Collider>, 2> buffer;
    // Three colliders overlap and two fit, so the farthest, the enemy, is dropped.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vector3(3.8f, 0, 0), 2.0f, buffer), 2);
    EXPECT_EQ(buffer[0].Get(), trigger);
    EXPECT_EQ(buffer[1].Get(), wall);

    // Reaches down to x 2.4, past the wall's far face at 2.5.
    EXPECT_TRUE(Physics::CheckSphere(Vector3(2.9f, 0, 0), 0.5f, Physics::DefaultRaycastLayers,
                                     QueryTriggerInteraction::Ignore));
    // Spans 2.8 to 3.6: clear of the wall, and in touch only with the trigger, which is ignored
    // here and counted below.
    EXPECT_FALSE(Physics::CheckSphere(Vector3(3.2f, 0, 0), 0.4f, Physics::DefaultRaycastLayers,
                                      QueryTriggerInteraction::Ignore));
    EXPECT_TRUE(Physics::CheckSphere(Vector3(3.2f, 0, 0), 0.4f));  // the trigger
}

TEST_F(QueryTest, ClosestPointOnEachShape) {
    CapsuleCollider& pole = Object("pole", Vector3(0, 10, 0)).AddComponent<CapsuleCollider>();
    pole.SetRadius(0.5f);
    // The height includes the round caps: y runs from 8.5 to 11.5, and the straight part from 9 to
    // 11.
    pole.SetHeight(3.0f);
    struct Case {
        const char* what;
        const Collider* collider;
        Vector3 from;
        Vector3 expected;
    };
    // For a box each coordinate is clamped to its extent, so (0, 3, 3) becomes (1.5, 0.5, 0.5) and
    // a point inside comes back unchanged. For a capsule the nearest point on its inner line is
    // moved out by the radius: from (0, 20, 0) that is 11 + 0.5 = 11.5.
    const Case cases[] = {
        {"box face", wall, Vector3(0, 0, 0), Vector3(1.5f, 0, 0)},
        {"box corner", wall, Vector3(0, 3, 3), Vector3(1.5f, 0.5f, 0.5f)},
        {"inside the box", wall, Vector3(2.1f, 0.2f, 0), Vector3(2.1f, 0.2f, 0)},
        {"sphere", trigger, Vector3(4, 5, 0), Vector3(4, 0.5f, 0)},
        {"capsule side", &pole, Vector3(3, 10.5f, 0), Vector3(0.5f, 10.5f, 0)},
        {"capsule cap", &pole, Vector3(0, 20, 0), Vector3(0, 11.5f, 0)},
    };
    for (const Case& c : cases) {
        const Vector3 p = c.collider->ClosestPoint(c.from);
        EXPECT_TRUE(p == c.expected) << c.what << ": " << p.ToString();
    }
    // As if the wall stood at another pose: turned 90 degrees about Y at the origin.
    const Vector3 p = Physics::ClosestPoint(Vector3(0, 0, 5), *wall, Vector3::zero(), Quaternion::Euler(0, 90, 0));
    // The given pose replaces the wall's own position at x 2, so the half size of 0.5 toward the
    // point is all that counts.
    EXPECT_TRUE(p == Vector3(0, 0, 0.5f)) << p.ToString();
    // The box around the capsule in world space: the radius of 0.5 to each side and half the
    // height, 1.5, above and below y 10.
    const Bounds b = pole.bounds();
    EXPECT_TRUE(b.min() == Vector3(-0.5f, 8.5f, -0.5f));
    EXPECT_TRUE(b.max() == Vector3(0.5f, 11.5f, 0.5f));
}

}  // namespace
}  // namespace sky::physicstest
