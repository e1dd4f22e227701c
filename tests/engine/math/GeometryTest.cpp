/*
 * Pins down the conventions of the geometry value types with small hand-computed figures: which
 * edges belong to a shape, what the constructor arguments mean, and what a ray query reports. The
 * ray tests build on Ray normalising its direction, which makes the reported numbers true
 * distances. Exact comparisons are used where the inputs give results a float can hold, and
 * tolerant ones mostly where a square root or similar rounding comes in. Each test makes its own
 * values, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MathTestUtil.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Plane.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"

namespace sky {
namespace {

using test::Near;

TEST(Rect, EdgesAndContainment) {
    // The arguments are x, y, width and height, so the far corner is (1 + 4, 2 + 3) = (5, 5) and
    // the centre is (1 + 2, 2 + 1.5).
    const Rect r(1, 2, 4, 3);
    EXPECT_EQ(r.xMax(), 5.0f);
    EXPECT_EQ(r.yMax(), 5.0f);
    EXPECT_EQ(r.center(), Vector2(3, 3.5f));
    EXPECT_EQ(r.size(), Vector2(4, 3));
    EXPECT_EQ(r.position(), Vector2(1, 2));
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 5, 5), r);
    EXPECT_TRUE(r.Contains(Vector2(1, 2)));      // min edges inside
    EXPECT_FALSE(r.Contains(Vector2(5, 3)));     // max edges outside
    EXPECT_FALSE(r.Contains(Vector2(3, 5)));
    EXPECT_TRUE(r.Contains(Vector2(4.999f, 4.999f)));
    EXPECT_FALSE(r.Contains(Vector2(0.999f, 3)));
}

TEST(Rect, OverlapsNeedsSharedInterior) {
    const Rect r(0, 0, 2, 2);
    EXPECT_TRUE(r.Overlaps(Rect(1, 1, 2, 2)));
    EXPECT_TRUE(r.Overlaps(Rect(0.5f, 0.5f, 0.5f, 0.5f)));  // inside
    EXPECT_FALSE(r.Overlaps(Rect(2, 0, 1, 1)));             // touching edge
    // Spans y from -3 to -2, so there is a gap of 2 below r even though the x ranges match.
    EXPECT_FALSE(r.Overlaps(Rect(0, -3, 2, 1)));
}

TEST(Bounds, MinMaxContainsAndClosestPoint) {
    // The second argument is the full size, not the half size: 2 on each axis gives extents of 1
    // and faces one unit from the centre.
    Bounds b(Vector3(0, 1, 0), Vector3(2, 2, 2));
    EXPECT_EQ(b.extents, Vector3(1, 1, 1));
    EXPECT_EQ(b.min(), Vector3(-1, 0, -1));
    EXPECT_EQ(b.max(), Vector3(1, 2, 1));
    EXPECT_TRUE(b.Contains(Vector3(1, 2, 1)));  // faces count
    EXPECT_FALSE(b.Contains(Vector3(1.01f, 1, 0)));
    EXPECT_EQ(b.ClosestPoint(Vector3(0.5f, 0.5f, 0.5f)), Vector3(0.5f, 0.5f, 0.5f));
    // Each axis is clamped on its own: 5 drops to 1, -3 rises to 0, and 0.5 is already in range.
    EXPECT_EQ(b.ClosestPoint(Vector3(5, -3, 0.5f)), Vector3(1, 0, 0.5f));
    // The nearest point is (1, 1, 0), two units away along x, and 2 squared is 4.
    EXPECT_FLOAT_EQ(b.SqrDistance(Vector3(3, 1, 0)), 4.0f);
    b.SetMinMax(Vector3(0, 0, 0), Vector3(4, 2, 6));
    EXPECT_EQ(b.center, Vector3(2, 1, 3));
    EXPECT_EQ(b.size(), Vector3(4, 2, 6));
}

TEST(Bounds, EncapsulateAndExpand) {
    // A box of zero size still counts as a point at the origin, so the origin stays inside after
    // growing.
    Bounds b(Vector3::zero(), Vector3::zero());
    b.Encapsulate(Vector3(2, -1, 0));
    EXPECT_EQ(b.min(), Vector3(0, -1, 0));
    EXPECT_EQ(b.max(), Vector3(2, 0, 0));
    // The added box runs from (-1, -1, 4) to (1, 1, 6); the union takes the smaller min and the
    // larger max on each axis.
    b.Encapsulate(Bounds(Vector3(0, 0, 5), Vector3(2, 2, 2)));
    EXPECT_EQ(b.min(), Vector3(-1, -1, 0));
    EXPECT_EQ(b.max(), Vector3(2, 1, 6));
    b.Expand(2.0f);  // size grows by 2, each face moves by 1
    EXPECT_EQ(b.min(), Vector3(-2, -2, -1));
    EXPECT_EQ(b.max(), Vector3(3, 2, 7));
    // The vector form grows each axis separately: the size was (5, 4, 8), and only y gains 2.
    b.Expand(Vector3(0, 2, 0));
    EXPECT_EQ(b.size(), Vector3(5, 6, 8));
}

TEST(Bounds, Intersects) {
    const Bounds a(Vector3::zero(), Vector3(2, 2, 2));
    EXPECT_TRUE(a.Intersects(Bounds(Vector3(1.5f, 0, 0), Vector3(2, 2, 2))));
    EXPECT_TRUE(a.Intersects(Bounds(Vector3(2, 0, 0), Vector3(2, 2, 2))));  // touching faces
    // The other box starts at 2.1 - 1 = 1.1, just past the face of a at x = 1.
    EXPECT_FALSE(a.Intersects(Bounds(Vector3(2.1f, 0, 0), Vector3(2, 2, 2))));
    EXPECT_FALSE(a.Intersects(Bounds(Vector3(0, 0, -3), Vector3(1, 1, 1))));
}

TEST(Bounds, IntersectRay) {
    const Bounds b(Vector3(0, 0, 10), Vector3(2, 2, 2));
    float d = -1.0f;
    EXPECT_TRUE(b.IntersectRay(Ray(Vector3::zero(), Vector3::forward()), d));
    // The near face lies at z = 10 - 1 = 9.
    EXPECT_FLOAT_EQ(d, 9.0f);
    EXPECT_TRUE(b.IntersectRay(Ray(Vector3(-5, 0, 5), Vector3(1, 0, 1)), d));  // enters through the -X face corner
    // The ray gains equal x and z, so it reaches x = -1 and z = 9 together after moving 4 on both
    // axes, a length of 4 * sqrt(2), about 5.657.
    EXPECT_NEAR(d, std::sqrt(2.0f) * 4.0f, 1e-4f);
    EXPECT_FALSE(b.IntersectRay(Ray(Vector3::zero(), Vector3::back()), d));  // box behind the ray
    EXPECT_FALSE(b.IntersectRay(Ray(Vector3(0, 3, 0), Vector3::forward()), d));  // parallel, outside the slab
    EXPECT_TRUE(b.IntersectRay(Ray(Vector3(0, 0, 10), Vector3::up()), d));  // origin inside
    // Starting inside reports 0, not the distance to the exit face.
    EXPECT_EQ(d, 0.0f);
    EXPECT_TRUE(b.IntersectRay(Ray(Vector3(0, 1, 0), Vector3::forward())));  // grazing the top face
}

TEST(Ray, NormalisesDirection) {
    // The direction is given with length 5; without normalising, GetPoint(3) would land at z = 15
    // instead of 3.
    const Ray r(Vector3(1, 0, 0), Vector3(0, 0, 5));
    EXPECT_EQ(r.direction, Vector3::forward());
    EXPECT_EQ(r.GetPoint(3), Vector3(1, 0, 3));
}

TEST(Plane, DistanceSideAndClosestPoint) {
    // The normal comes first and a point on the plane second. The stored distance is minus the dot
    // product of the unit normal and that point, hence -3 for a plane at y = 3.
    const Plane p(Vector3(0, 2, 0), Vector3(0, 3, 0));
    EXPECT_EQ(p.normal, Vector3::up());
    EXPECT_FLOAT_EQ(p.distance, -3.0f);
    EXPECT_FLOAT_EQ(p.GetDistanceToPoint(Vector3(5, 10, 1)), 7.0f);
    EXPECT_FLOAT_EQ(p.GetDistanceToPoint(Vector3(5, 1, 1)), -2.0f);
    EXPECT_TRUE(p.GetSide(Vector3(0, 4, 0)));
    EXPECT_FALSE(p.GetSide(Vector3(0, 2, 0)));
    EXPECT_TRUE(p.SameSide(Vector3(0, 4, 0), Vector3(9, 5, -9)));
    EXPECT_EQ(p.ClosestPointOnPlane(Vector3(5, 10, 1)), Vector3(5, 3, 1));
    EXPECT_FLOAT_EQ(p.flipped().GetDistanceToPoint(Vector3(5, 10, 1)), -7.0f);

    // The winding of the points fixes the normal: (b - a) x (c - a) = (0, 0, 1) x (1, 0, 0) = (0,
    // 1, 0). Swapping two points would flip it.
    const Plane three(Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(1, 0, 0));
    EXPECT_TRUE(Near(three.normal, Vector3::up()));
    EXPECT_EQ(Plane(Vector3::up(), 2.0f).GetDistanceToPoint(Vector3::zero()), 2.0f);
}

TEST(Plane, Raycast) {
    const Plane ground(Vector3::up(), Vector3::zero());
    float enter = -1.0f;
    EXPECT_TRUE(ground.Raycast(Ray(Vector3(0, 5, 0), Vector3::down()), enter));
    EXPECT_FLOAT_EQ(enter, 5.0f);
    EXPECT_TRUE(ground.Raycast(Ray(Vector3(0, 3, 0), Vector3(0, -1, 1)), enter));
    // Height falls by 1 / sqrt(2) per unit travelled, so dropping 3 takes 3 * sqrt(2), about
    // 4.243.
    EXPECT_NEAR(enter, 3.0f * std::sqrt(2.0f), 1e-4f);
    // From below, going down: the crossing is behind.
    EXPECT_FALSE(ground.Raycast(Ray(Vector3(0, -2, 0), Vector3::down()), enter));
    // The output is written even when the result is false; the negative value tells how far behind
    // the origin the crossing lies.
    EXPECT_FLOAT_EQ(enter, -2.0f);
    // Parallel.
    EXPECT_FALSE(ground.Raycast(Ray(Vector3(0, 1, 0), Vector3::right()), enter));
    EXPECT_EQ(enter, 0.0f);
    // Hitting the back side counts.
    EXPECT_TRUE(ground.Raycast(Ray(Vector3(0, -2, 0), Vector3::up()), enter));
    EXPECT_FLOAT_EQ(enter, 2.0f);
}

TEST(Color, DefaultsNamedColoursAndOperators) {
    EXPECT_EQ(Color(), Color(0, 0, 0, 0));
    EXPECT_EQ(Color(0.2f, 0.3f, 0.4f).a, 1.0f);
    EXPECT_EQ(Color::clear().a, 0.0f);
    EXPECT_EQ(Color::black(), Color(0, 0, 0, 1));
    EXPECT_EQ(Color::gray(), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    // Lerp clamps its factor, so 3 acts like 1.
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 3.0f), Color::white());
    EXPECT_EQ(Color::red() * Color(0.5f, 1, 1, 0.5f), Color(0.5f, 0, 0, 0.5f));
    EXPECT_EQ(Color::white() * 0.5f, 0.5f * Color::white());
    // Sums are not clamped and alpha takes part: 1 + 1 = 2 here, and 1 - 1 = 0 in the subtraction
    // below.
    EXPECT_EQ(Color::red() + Color::green(), Color(1, 1, 0, 2));
    EXPECT_EQ(Color::white() - Color::blue(), Color(1, 1, 0, 0));
    Color c = Color::yellow();
    c[3] = 0.25f;
    EXPECT_EQ(c.a, 0.25f);
    EXPECT_EQ(Color::red().ToString(), "RGBA(1.000, 0.000, 0.000, 1.000)");
}

} // namespace
} // namespace sky
