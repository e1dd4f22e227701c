/*
 * Builds UI images through the UiWorld fixture and checks the geometry they produce rather than
 * rendered pixels. Each test configures an Image or RectTransform, asks for its mesh or world
 * corners, and compares areas, edges or covered points with numbers worked out by hand. Covers
 * turns a mesh into a yes or no answer for one local point, which the table of fill cases uses to
 * tell apart fills of equal area. The sprites come from SpriteShape, so border and alpha checks
 * need no image files.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiTestUtil.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteShape.h"

namespace sky::test {
namespace {

using ImageFillTest = UiWorld;

// One row of the fill table. What origin means depends on the method: 0 is left for Horizontal,
// bottom for Vertical, Radial180 and Radial360, and bottom-left for Radial90; 1 is right or top
// for the two linear methods, and 2 is top for Radial360.
struct FillCase {
    const char* name;
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    Vector2 inside;   // local point (rect -50..50) that must be covered
    Vector2 outside;  // and one that must not
};

// Splits each quad along its 0-2 diagonal and tests both halves, so partly filled quads with
// slanted edges work too. Points on an edge count as covered, so keep test points away from the
// fill boundary.
bool Covers(const UIMesh& mesh, const Vector2& p) {
    for (const UIQuad& q : mesh.quads) {
        // Two triangles 0-1-2 and 0-2-3.
        auto inTri = [&](const Vector2& a, const Vector2& b, const Vector2& c) {
            // Twice the signed area of p1, p2, p3; the sign tells on which side of the line p2-p3
            // the point p1 lies.
            const auto s = [](const Vector2& p1, const Vector2& p2, const Vector2& p3) {
                return (p1.x - p3.x) * (p2.y - p3.y) - (p2.x - p3.x) * (p1.y - p3.y);
            };
            const float d1 = s(p, a, b), d2 = s(p, b, c), d3 = s(p, c, a);
            // The point is outside only when the signs are mixed, which makes the test independent
            // of winding order.
            const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
            // The area limit rejects collapsed triangles. With three equal corners the signs d1,
            // d2 and d3 are 0 for whatever point is asked, so without it such a triangle would
            // cover the whole plane.
            return !(neg && pos) && std::fabs(s(a, b, c)) > 1e-6f;
        };
        if (inTri(q.pos[0], q.pos[1], q.pos[2]) || inTri(q.pos[0], q.pos[2], q.pos[3])) return true;
    }
    return false;
}

TEST_F(ImageFillTest, FilledImagesCoverTheFilledShareFromTheOrigin) {
    // Traced: "vertical from top" at 0.3 fills y 20..50, so y 40 is in and 0 is out. The radial
    // amounts 0.25 and 0.5 end the sweep on a symmetry line of the square, where the share of the
    // angle equals the share of the area; a 36 degree sweep, 0.1 of a turn, would cover about 908
    // instead of 1000.
    const FillCase cases[] = {
        {"horizontal from left", FillMethod::Horizontal, 0, true, 0.25f, {-40, 0}, {-10, 0}},
        {"horizontal from right", FillMethod::Horizontal, 1, true, 0.25f, {40, 0}, {10, 0}},
        {"vertical from bottom", FillMethod::Vertical, 0, true, 0.5f, {0, -10}, {0, 10}},
        {"vertical from top", FillMethod::Vertical, 1, true, 0.3f, {0, 40}, {0, 0}},
        {"radial360 bottom clockwise", FillMethod::Radial360, 0, true, 0.25f, {-30, -10}, {30, -10}},
        {"radial360 bottom counter-clockwise", FillMethod::Radial360, 0, false, 0.25f, {30, -10}, {-30, -10}},
        {"radial360 top clockwise half", FillMethod::Radial360, 2, true, 0.5f, {30, 0}, {-30, 0}},
        {"radial180 bottom clockwise", FillMethod::Radial180, 0, true, 0.5f, {-30, 0}, {30, 0}},
        {"radial90 bottom-left clockwise", FillMethod::Radial90, 0, true, 0.5f, {-40, 30}, {30, -40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Image& img = Box(c.name, {0, 0}, {100, 100});
        img.SetType(ImageType::Filled);
        img.SetFillMethod(c.method);
        img.SetFillOrigin(c.origin);
        img.SetFillClockwise(c.clockwise);
        img.SetFillAmount(c.amount);
        const UIMesh& mesh = img.mesh();
        // Area alone would also pass for a fill from the wrong side, and the two points alone for
        // a wrong amount, so the three checks belong together.
        EXPECT_NEAR(mesh.Area(), 10000.0f * c.amount, 1.0f);
        EXPECT_TRUE(Covers(mesh, c.inside));
        EXPECT_FALSE(Covers(mesh, c.outside));
    }
}

TEST_F(ImageFillTest, FillAmountIsClampedAndZeroDrawsNothing) {
    Image& img = Box("bar", {0, 0}, {200, 20});
    img.SetType(ImageType::Filled);
    img.SetFillMethod(FillMethod::Horizontal);
    // The clamp shows in the getter as well as in the mesh: 1.7 reads back as 1 and gives the full
    // 200 x 20 = 4000.
    img.SetFillAmount(1.7f);
    EXPECT_FLOAT_EQ(img.fillAmount(), 1.0f);
    EXPECT_NEAR(img.mesh().Area(), 4000.0f, 0.01f);
    img.SetFillAmount(-3.0f);
    EXPECT_FLOAT_EQ(img.fillAmount(), 0.0f);
    // A zero fill yields no quads at all, not quads of zero area.
    EXPECT_TRUE(img.mesh().quads.empty());
    // A resize rebuilds the geometry.
    img.SetFillAmount(0.5f);
    // Half of 100 x 20 is 1000; a mesh kept from before the resize would still give 2000.
    img.rectTransform()->SetSizeDelta({100, 20});
    EXPECT_NEAR(img.mesh().Area(), 1000.0f, 0.01f);
}

TEST_F(ImageFillTest, SlicedKeepsBordersAndPreserveAspectFitsInside) {
    SpriteShape shape;
    shape.kind = SpriteShapeKind::RoundedRect;
    shape.width = shape.height = 32;
    shape.radius = 8;
    auto sprite = shape.Build();
    ASSERT_TRUE(sprite);
    // The border follows the corner radius of 8, which is what lets nine-slicing leave the rounded
    // corners unstretched.
    EXPECT_EQ(sprite->border(), Vector4(8, 8, 8, 8));
    Image& img = Box("panel", {0, 0}, {200, 100});
    img.SetSprite(sprite);
    img.SetType(ImageType::Sliced);
    const UIMesh& m = img.mesh();
    ASSERT_EQ(m.quads.size(), 9u);
    EXPECT_NEAR(m.quads[0].pos[2].x - m.quads[0].pos[0].x, 8.0f, 1e-4f);  // corner keeps its size
    // Nine pieces adding up to exactly 200 x 100 means that they neither overlap nor leave gaps.
    EXPECT_NEAR(m.Area(), 20000.0f, 0.01f);
    img.SetFillCenter(false);
    EXPECT_EQ(img.mesh().quads.size(), 8u);

    Image& icon = Box("icon", {0, 0}, {200, 100});
    icon.SetSprite(sprite);
    icon.SetPreserveAspect(true);
    // The at(0) call throws on an empty mesh, so a missing quad fails the test instead of reading
    // past the end.
    const UIQuad& q = icon.mesh().quads.at(0);
    EXPECT_NEAR(q.pos[2].x - q.pos[0].x, 100.0f, 1e-4f);  // square sprite in a 200 x 100 box
    EXPECT_NEAR(q.pos[0].x, -50.0f, 1e-4f);
    // The preferred width comes from the 32 pixel sprite, not from the 200 wide box or the fitted
    // 100.
    EXPECT_FLOAT_EQ(icon.preferredWidth(), 32.0f);
}

// Scale applies before rotation. Local corner (-20, -10) becomes (-40, -10), a quarter turn makes
// it (10, -40), and the centre moves it to (510, 310). In the opposite order it would land on
// (520, 330).
TEST_F(ImageFillTest, WorldCornersOfARotatedScaledImage) {
    Image& img = Box("rot", {100, 50}, {40, 20});
    RectTransform& rt = *img.rectTransform();
    rt.SetLocalEulerAngles(Vector3(0, 0, 90));
    rt.SetLocalScale(Vector3(2, 1, 1));
    Vector3 w[4];
    rt.GetWorldCorners(w);
    // Centre (500, 350); local x runs up the screen (scaled 2), local y runs left.
    ExpectVec(w[0], 510, 310);  // bottom-left
    ExpectVec(w[1], 490, 310);  // top-left
    ExpectVec(w[2], 490, 390);  // top-right
    ExpectVec(w[3], 510, 390);  // bottom-right
}

TEST_F(ImageFillTest, GeneratedShapesHaveCoverageWhereTheShapeIs) {
    SpriteShape ring;
    ring.kind = SpriteShapeKind::Ring;
    ring.width = ring.height = 64;
    // A ring 8 thick in a 64 square spans radii 24 to 32, and pixel (32, 2) is about 30 from the
    // centre.
    ring.thickness = 8;
    auto s = ring.Build();
    ASSERT_TRUE(s && s->texture());
    const Texture& t = *s->texture();
    EXPECT_GT(t.GetPixel(32, 2).a, 0.9f);   // on the ring
    EXPECT_LT(t.GetPixel(32, 32).a, 0.1f);  // the hole
    EXPECT_LT(t.GetPixel(1, 1).a, 0.1f);    // outside the corner
    SpriteShape arrow;
    arrow.kind = SpriteShapeKind::Arrow;
    // The arrow keeps SpriteShape's default size, so the pixel positions below depend on those
    // defaults.
    auto a = arrow.Build();
    EXPECT_GT(a->texture()->GetPixel(60, 32).a, 0.5f);  // the head points right
    EXPECT_LT(a->texture()->GetPixel(60, 2).a, 0.1f);
}

}  // namespace
}  // namespace sky::test
