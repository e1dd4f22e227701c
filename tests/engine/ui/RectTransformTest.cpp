/*
 * Checks where rectangles end up on an 800 x 600 screen, from plain anchor arithmetic up to
 * scaling, layout groups and size fitting. Most tests build a small tree with Rect, change it, and
 * read world corners, which come in the order bottom-left, top-left, top-right, bottom-right.
 * Layout results appear only after a layout pass, so those tests call
 * LayoutRebuilder::ForceRebuildLayoutImmediate for one group or step the world before measuring.
 * The canvas scaler test instead calls Canvas::ForceUpdateCanvases after changing its settings.
 */
#include <gtest/gtest.h>

#include "UiTestUtil.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace sky::test {
namespace {

using RectTransformTest = UiWorld;

// One placement with its expected rectangle. The size field is added to the span between the
// anchors: it is the real size when both anchors coincide, and a difference from the parent's size
// on an axis where they are apart.
struct PlacementCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, pos, size;
    float xMin, yMin, xMax, yMax;  // expected world (screen) rectangle
};

TEST_F(RectTransformTest, AnchorsPivotsAndStretchPlaceTheRectangleOnTheScreen) {
    // Parent: 400 x 200 centred on the 800 x 600 screen -> spans (200, 200) .. (600, 400).
    RectTransform& parent = Rect("parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    // Traced: "top-right corner" anchors at (600, 400), the offset puts the pivot at (590, 380),
    // and since the pivot is the rectangle's own top-right, 100 x 50 extends left and down to
    // (490, 330). In "stretch, pivot off centre" the width is 400 - 20 = 380 and the left edge
    // sits at 200 + 10 = 210, so the right edge is 590.
    const PlacementCase cases[] = {
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, 350, 275, 450, 325},
        {"bottom-left pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50}, 400, 300, 500, 350},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, 490, 330, 590, 380},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {10, 10}, 205, 205, 215, 215},
        {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, 200, 200, 600, 400},
        {"stretch with inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, 210, 220, 590, 380},
        {"horizontal stretch, top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}, 200, 370, 600, 400},
        {"stretch, pivot off centre", {0, 0}, {1, 1}, {0, 0}, {10, 0}, {-20, 0}, 210, 200, 590, 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform& rt = Rect(c.name, &parent, c.anchorMin, c.anchorMax, c.pivot, c.pos, c.size);
        Vector3 w[4];
        rt.GetWorldCorners(w);
        ExpectVec(w[0], c.xMin, c.yMin);
        ExpectVec(w[1], c.xMin, c.yMax);
        ExpectVec(w[2], c.xMax, c.yMax);
        ExpectVec(w[3], c.xMax, c.yMin);
        // Reading the position back guards against a placement that lands on the right spot by
        // changing the stored offset.
        EXPECT_NEAR(rt.anchoredPosition().x, c.pos.x, 1e-4f);
        EXPECT_NEAR(rt.anchoredPosition().y, c.pos.y, 1e-4f);
    }
}

TEST_F(RectTransformTest, ParentResizeKeepsAnchoredPositionAndStretchesChildren) {
    RectTransform& parent = Rect("parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    RectTransform& stretched = Rect("s", &parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
    RectTransform& corner = Rect("c", &parent, {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {10, 10});
    // Counts how often the object is told that its rectangle changed size.
    struct Probe : MonoBehaviour {
        int calls = 0;
        void OnRectTransformDimensionsChange() override { ++calls; }
    };
    // The probe sits on the stretched child, not on the parent that gets resized, so the
    // notification has to travel down the tree.
    Probe& probe = stretched.gameObject().AddComponent<Probe>();
    parent.SetSizeDelta({600, 300});
    // A stretched size follows the parent: 600 - 20 = 580 wide and 300 - 20 = 280 high.
    EXPECT_FLOAT_EQ(stretched.rect().width, 580);
    EXPECT_FLOAT_EQ(stretched.rect().height, 280);
    // Width and height change together but must be reported once.
    EXPECT_EQ(probe.calls, 1);
    Vector3 w[4];
    corner.GetWorldCorners(w);
    ExpectVec(w[2], 695, 445);  // parent now spans (100, 150) .. (700, 450)
    // The exact comparison is deliberate in effect: a parent resize must leave the stored offset
    // alone, not recompute it with rounding.
    EXPECT_EQ(corner.anchoredPosition(), Vector2(-5, -5));
    // Moving the transform by code moves anchoredPosition with it.
    corner.SetPosition(Vector3(600, 300, 0));
    // Both pivot and anchors are at the top-right, so the new offset is the pivot position minus
    // the parent corner (700, 450), which gives (-100, -150).
    EXPECT_NEAR(corner.anchoredPosition().x, 600 - 700 + 0.0f, 1e-3f);
    EXPECT_NEAR(corner.anchoredPosition().y, 300 - 450 + 0.0f, 1e-3f);
}

TEST_F(RectTransformTest, OffsetsAndEdgeInsetsRoundTrip) {
    RectTransform& parent = Rect("parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    RectTransform& rt = Rect("r", &parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // Offsets measure the lower-left corner from anchorMin and the upper-right corner from
    // anchorMax, so insets are positive for the minimum and negative for the maximum. Reading both
    // back after both are set shows that the second call leaves the first corner in place.
    rt.SetOffsetMin({10, 20});
    rt.SetOffsetMax({-30, -40});
    EXPECT_EQ(rt.offsetMin(), Vector2(10, 20));
    EXPECT_EQ(rt.offsetMax(), Vector2(-30, -40));
    // 400 - 10 - 30 = 360 and 200 - 20 - 40 = 140.
    EXPECT_FLOAT_EQ(rt.rect().width, 360);
    EXPECT_FLOAT_EQ(rt.rect().height, 140);
    // The parent's top edge is at y 400, so an inset of 15 and a size of 50 give a band from 335
    // to 385, whatever the earlier offsets were.
    rt.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 15, 50);
    Vector3 w[4];
    rt.GetWorldCorners(w);
    EXPECT_NEAR(w[1].y, 400 - 15, 1e-3f);
    EXPECT_NEAR(w[0].y, 400 - 65, 1e-3f);
}

TEST_F(RectTransformTest, ScreenPointConversionsFollowRotationAndScale) {
    RectTransform& rt = Rect("r", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {100, 40});
    rt.SetLocalEulerAngles(Vector3(0, 0, 90));
    rt.SetLocalScale(Vector3(2, 2, 2));
    // Centre at (500, 300); rotated a quarter turn and doubled: covers x 460..540, y 200..400.
    Vector2 local;
    // The point lies 80 above the centre. Undoing the quarter turn makes that 80 along local x,
    // and undoing the scale of 2 leaves 40. The null camera means that screen and world
    // coordinates coincide.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {500, 380}, nullptr, local));
    EXPECT_NEAR(local.x, 40, 1e-3f);
    EXPECT_NEAR(local.y, 0, 1e-3f);
    // These two points separate the turned box from an unturned one, which would cover x 400..600
    // and y 260..340: the first would then be outside and the second inside.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, {530, 390}, nullptr));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {560, 300}, nullptr));
    // Without a camera the depth is simply dropped.
    EXPECT_EQ(RectTransformUtility::WorldToScreenPoint(nullptr, Vector3(3, 4, 5)), Vector2(3, 4));
}

TEST_F(RectTransformTest, CanvasScalerMatchesWidthOrHeight) {
    CanvasScaler& s = canvasObject->AddComponent<CanvasScaler>();
    s.uiScaleMode = ScaleMode::ScaleWithScreenSize;
    s.referenceResolution = {400, 600};
    s.matchWidthOrHeight = 0;  // width: 800 / 400
    // The scaler settings are assigned directly, so the update is forced before the new scale
    // factor is read.
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
    // The canvas rectangle is the screen divided by the scale factor, 800 / 2 by 600 / 2, so its
    // children work in reference units.
    EXPECT_FLOAT_EQ(canvasRect->rect().width, 400);
    EXPECT_FLOAT_EQ(canvasRect->rect().height, 300);
    s.matchWidthOrHeight = 1;  // height: 600 / 600
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
    s.matchWidthOrHeight = 0.5f;  // geometric mean of 2 and 1
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(canvas->scaleFactor(), std::sqrt(2.0f), 1e-5f);
    // The canvas still covers the screen.
    Vector3 w[4];
    // At a factor of about 1.414 the canvas is about 565.7 x 424.3 units, which scales back to 800
    // x 600; the wider tolerance absorbs the rounding.
    canvasRect->GetWorldCorners(w);
    ExpectVec(w[0], 0, 0, 1e-2f);
    ExpectVec(w[2], 800, 600, 1e-2f);
}

// One combination of group settings. The x values include the left padding, and w is the width
// after layout, which differs from the starting width only when the group controls it.
struct GroupCase {
    const char* name;
    bool control, expand;
    TextAnchor align;
    float x[3], w[3];  // children's left edges (local to the group's left) and widths
};

TEST_F(RectTransformTest, HorizontalGroupPlacesChildrenByControlExpandAndAlignment) {
    // The inner width is 280, and children plus spacing take 190, leaving 90. Centring shifts by
    // 45, so the first child starts at 55. Expanding without control gives each cell 30 more, so
    // the second starts at 10 + 80 + 5 = 95. With control, the bare children ask for no width:
    // expansion splits 280 - 10 into three times 90, and without it they shrink to 0 and only the
    // spacing separates them.
    const GroupCase cases[] = {
        // 300 wide, padding 10 left / 10 right, spacing 5, children 50 / 60 / 70 wide.
        {"keep sizes, left", false, false, TextAnchor::UpperLeft, {10, 65, 130}, {50, 60, 70}},
        {"keep sizes, centred", false, false, TextAnchor::MiddleCenter, {55, 110, 175}, {50, 60, 70}},
        {"keep sizes, expanded cells", false, true, TextAnchor::UpperLeft, {10, 95, 190}, {50, 60, 70}},
        {"control, expand", true, true, TextAnchor::UpperLeft, {10, 105, 200}, {90, 90, 90}},
        {"control, no expand", true, false, TextAnchor::UpperLeft, {10, 15, 20}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform& g = Rect(c.name, nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 100});
        auto& h = g.gameObject().AddComponent<HorizontalLayoutGroup>();
        h.padding = {10, 10, 5, 5};
        h.spacing = 5;
        h.childAlignment = c.align;
        h.childControlWidth = c.control;
        h.childForceExpandWidth = c.expand;
        // Height is left alone so that the rows vary the horizontal settings only.
        h.childControlHeight = false;
        h.childForceExpandHeight = false;
        RectTransform* kids[3];
        const float widths[3] = {50, 60, 70};
        for (int i = 0; i < 3; ++i)
            kids[i] = &Rect("k", &g, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {widths[i], 20});
        // Runs the layout at once, after the children exist; no world step is needed.
        LayoutRebuilder::ForceRebuildLayoutImmediate(g);
        for (int i = 0; i < 3; ++i) {
            Vector3 w[4];
            kids[i]->GetWorldCorners(w);
            // The 300 wide group is centred at x 400, so its left edge is 250.
            EXPECT_NEAR(w[0].x - 250, c.x[i], 0.02f) << "child " << i;
            EXPECT_NEAR(w[3].x - w[0].x, c.w[i], 0.02f) << "child " << i;
        }
        // The groups share one canvas and one position; hiding the finished one keeps it out of
        // the next row.
        g.gameObject().SetActive(false);
    }
}

TEST_F(RectTransformTest, VerticalGroupAndFitterGrowWithChildrenAddedLater) {
    // Anchored and pivoted at the top, the list keeps its top edge and grows downward from a
    // height of 0.
    RectTransform& g = Rect("list", nullptr, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {200, 0});
    auto& v = g.gameObject().AddComponent<VerticalLayoutGroup>();
    v.spacing = 10;
    v.padding = {0, 0, 4, 6};
    // The rows keep their own height of 30, which makes the expected totals below plain sums.
    v.childControlHeight = false;
    v.childForceExpandHeight = false;
    auto& fit = g.gameObject().AddComponent<ContentSizeFitter>();
    fit.verticalFit = FitMode::PreferredSize;
    for (int i = 0; i < 3; ++i) Rect("row", &g, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 30});
    world.Step();  // the layout pass notices the new children by itself
    EXPECT_FLOAT_EQ(g.rect().height, 4 + 30 * 3 + 10 * 2 + 6);
    // This row joins a list that has already been laid out, adding 30 plus one more gap: 120
    // becomes 160.
    Rect("row", &g, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 30});
    world.Step();
    EXPECT_FLOAT_EQ(g.rect().height, 4 + 30 * 4 + 10 * 3 + 6);
    // The last row sits at the bottom, 6 above the group's bottom edge.
    Vector3 w[4];
    AsRectTransform(g.GetChild(3))->GetWorldCorners(w);
    Vector3 gw[4];
    g.GetWorldCorners(gw);
    EXPECT_NEAR(w[0].y - gw[0].y, 6, 1e-3f);
    // An inactive child gives up its gap as well as its height, so the list returns to 120 and not
    // 130.
    g.GetChild(0)->gameObject().SetActive(false);
    world.Step();
    EXPECT_FLOAT_EQ(g.rect().height, 4 + 30 * 3 + 10 * 2 + 6);
}

TEST_F(RectTransformTest, GridFillsRowsFromTheStartCorner) {
    RectTransform& g = Rect("grid", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {220, 200});
    auto& grid = g.gameObject().AddComponent<GridLayoutGroup>();
    grid.cellSize = {50, 40};
    grid.spacing = {10, 5};
    RectTransform* kids[5];
    // Cells start at 1 x 1, so a measured width of 50 proves that the grid sets the size itself.
    for (auto& k : kids) k = &Rect("cell", &g, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1, 1});
    LayoutRebuilder::ForceRebuildLayoutImmediate(g);
    // 220 wide fits 3 columns of 50 with 10 between: rows of 3, then 2.
    Vector3 gw[4];
    g.GetWorldCorners(gw);
    const float left = gw[1].x, top = gw[1].y;
    // Offsets from the group's top-left corner, with y counted downward. One step is 50 + 10 = 60
    // across and 40 + 5 = 45 down.
    const float expect[5][2] = {{0, 0}, {60, 0}, {120, 0}, {0, 45}, {60, 45}};
    for (int i = 0; i < 5; ++i) {
        Vector3 w[4];
        kids[i]->GetWorldCorners(w);
        EXPECT_NEAR(w[1].x - left, expect[i][0], 1e-3f) << i;
        EXPECT_NEAR(top - w[1].y, expect[i][1], 1e-3f) << i;
        EXPECT_NEAR(w[2].x - w[1].x, 50, 1e-3f);
    }
    grid.startCorner = GridCorner::UpperRight;
    grid.constraint = GridConstraint::FixedColumnCount;
    grid.constraintCount = 2;
    LayoutRebuilder::ForceRebuildLayoutImmediate(g);
    Vector3 w[4];
    kids[0]->GetWorldCorners(w);
    // The two columns form a block 50 + 10 + 50 wide that stays at the left of the group. Starting
    // from the right puts the first cell in the second column, at 60, not against the group's
    // right edge.
    EXPECT_NEAR(w[1].x - left, 60, 1e-3f);  // two columns, the first cell on the right
}

TEST_F(RectTransformTest, FitterSizesToTextPreferredWidth) {
    RectTransform& rt = Rect("label", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    Text& t = rt.gameObject().AddComponent<Text>();
    t.SetText("Hello");
    // With overflow the text does not wrap, so its preferred width does not depend on the narrow
    // starting box.
    t.SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    auto& fit = rt.gameObject().AddComponent<ContentSizeFitter>();
    fit.horizontalFit = FitMode::PreferredSize;
    fit.verticalFit = FitMode::PreferredSize;
    world.Step();
    // The box began 10 wide, so passing 20 shows that the fitter acted, while the next checks tie
    // the size to the text's own measure.
    EXPECT_GT(rt.rect().width, 20.0f);
    EXPECT_NEAR(rt.rect().width, t.preferredWidth(), 1e-3f);
    EXPECT_NEAR(rt.rect().height, t.preferredHeight(), 1e-3f);
    const float before = rt.rect().width;
    t.SetText("Hello, world");
    // The longer text reaches the rectangle in the next layout pass, so the old width is saved
    // first and compared after this step.
    world.Step();
    EXPECT_GT(rt.rect().width, before);
}

}  // namespace
}  // namespace sky::test
