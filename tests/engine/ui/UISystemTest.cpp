// The Render phase's draw lists: a canvas or world text keeps last frame's
// batch while nothing it is drawn from changed, and any change it is drawn
// from gives the batch a fresh build would give.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "UiTestUtil.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh3D.h"

namespace sky::test {
namespace {

// Zero tolerance asks for exact equality. Comparing directly also lets two equal infinities match,
// which their difference, not a number, would not.
bool Near(float a, float b, float tol) { return tol == 0.0f ? a == b : std::abs(a - b) <= tol; }
bool Near(const Vector2& a, const Vector2& b, float tol) { return Near(a.x, b.x, tol) && Near(a.y, b.y, tol); }
bool Same(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
// Clips match exactly in either space: a different mask or stencil depth changes what is visible
// even when the geometry is the same.
bool Same(const OverlayClip& a, const OverlayClip& b) {
    return a.enabled == b.enabled && a.rect == b.rect && a.stencilDepth == b.stencilDepth && a.mask == b.mask &&
           a.maskVisible == b.maskVisible;
}

// Item by item; world-space items may differ by rounding (`tol`), since a
// kept list was mapped into its canvas's units from an earlier pose.
void ExpectSameBatch(const OverlayBatch& a, const OverlayBatch& b, float tol) {
    // A failed ASSERT leaves only this helper, so the calling test carries on with its next check.
    ASSERT_EQ(a.space, b.space);
    EXPECT_EQ(a.sortingOrder, b.sortingOrder);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.localToWorld.m[i], b.localToWorld.m[i], 1e-5f);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE("item " + std::to_string(i));
        const OverlayItem& x = a.items()[i];
        const OverlayItem& y = b.items()[i];
        // Both items must hold the same variant alternative, since std::get below throws on the
        // wrong one. The order of items matters as well, because it is the drawing order being
        // compared.
        ASSERT_EQ(x.index(), y.index());
        if (const auto* q = std::get_if<OverlayQuad>(&x)) {
            const auto& r = std::get<OverlayQuad>(y);
            for (int c = 0; c < 4; ++c) {
                EXPECT_TRUE(Near(q->corners[c], r.corners[c], tol));
                // Texture coordinates do not depend on the pose, so they are compared exactly even
                // where corners get a tolerance.
                EXPECT_TRUE(Near(q->uvs[c], r.uvs[c], 0.0f));
                EXPECT_TRUE(Same(q->colors[c], r.colors[c]));
            }
            EXPECT_EQ(q->texture, r.texture);
            EXPECT_TRUE(Same(q->clip, r.clip));
        } else {
            const auto& t = std::get<OverlayText>(x);
            const auto& u = std::get<OverlayText>(y);
            // Checked before the loop, which reads both glyph lists by the same index.
            ASSERT_EQ(t.glyphs.size(), u.glyphs.size());
            for (std::size_t g = 0; g < t.glyphs.size(); ++g) {
                EXPECT_EQ(t.glyphs[g].codepoint, u.glyphs[g].codepoint);
                EXPECT_TRUE(Near(t.glyphs[g].origin, u.glyphs[g].origin, tol));
                EXPECT_TRUE(Near(t.glyphs[g].fontSize, u.glyphs[g].fontSize, tol));
                EXPECT_TRUE(Same(t.glyphs[g].color, u.glyphs[g].color));
            }
            EXPECT_TRUE(Same(t.clip, u.clip));
        }
    }
}

// Sets up one overlay canvas with a group, a filled image, a label and a masked child, so that
// each kind of change has something to act on. Tests alter one part, step the world, and read how
// many batches were rebuilt before comparing the kept lists with a fresh build.
class UISystemTest : public UiWorld {
protected:
    void SetUp() override {
        // The base set-up runs first because Rect and Box place their objects in the world and
        // canvas it provides.
        UiWorld::SetUp();
        // Stretched over the 800 x 600 canvas and 100 smaller on each axis, the panel measures 700
        // x 500.
        panel = &Rect("Panel", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -100});
        group = &panel->gameObject().AddComponent<CanvasGroup>();
        image = &Box("Image", {-100, 50}, {80, 40}, panel);
        image->SetType(ImageType::Filled);
        image->SetFillMethod(FillMethod::Horizontal);
        RectTransform& labelRect = Rect("Label", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {200, 40});
        label = &labelRect.gameObject().AddComponent<Text>();
        label->SetText("Score 10");
        masked = &Box("Mask", {0, -100}, {100, 100}, panel);
        mask = &masked->gameObject().AddComponent<Mask>();
        // Placed under the mask, so its clip state depends on an ancestor and not only on its own
        // components.
        inner = &Box("Inner", {10, 10}, {50, 50}, &masked->transform());
        // Builds the first lists, so a test starts from a drawn frame and later counts reflect its
        // own changes.
        world.Step();
    }

    // This frame's kept or rebuilt lists against a fresh build of every batch.
    void ExpectFreshLists(float worldTol = 1e-4f) {
        std::vector<OverlayBatch> fresh;
        ui().BuildDrawLists(fresh);
        const auto& kept = ui().lastBatches();
        ASSERT_EQ(kept.size(), fresh.size());
        for (std::size_t i = 0; i < kept.size(); ++i) {
            SCOPED_TRACE("batch " + std::to_string(i));
            // Overlay lists must match exactly; only world-space ones get the tolerance.
            ExpectSameBatch(kept[i], fresh[i], kept[i].space == OverlaySpace::World ? worldTol : 0.0f);
        }
    }

    RectTransform* panel = nullptr;
    CanvasGroup* group = nullptr;
    Image* image = nullptr;
    Text* label = nullptr;
    // These two pointers dangle once a test destroys the Mask object; inner outlives it only if it
    // has been moved elsewhere first.
    Image* masked = nullptr;
    Mask* mask = nullptr;
    Image* inner = nullptr;
};

TEST_F(UISystemTest, AnUnchangedCanvasKeepsItsListAndEachChangeRebuildsIt) {
    // A second step with nothing changed since SetUp, so a count of 0 means that the list was
    // carried over.
    world.Step();
    EXPECT_EQ(ui().lastRebuiltBatches(), 0u);
    // The whole canvas forms a single batch, which is why each case below expects a count of
    // exactly 1.
    ASSERT_EQ(ui().lastBatches().size(), 1u);
    ExpectFreshLists();

    // An empty object in the same canvas, ready to be the new parent in the "reparented" case.
    GameObject* spare = &GameObject::Create("Spare", canvasRect);
    spare->AddComponent<RectTransform>();
    // The cases run in order on one scene and nothing is reset between them. "object shown" undoes
    // "object hidden", and "reparented" must move inner out before "destroyed" removes its old
    // parent. The group's alpha stays 0 after "group hidden", so later changes inside the panel
    // must cause a rebuild even while the group is transparent. A new case has to make a real
    // change to the state left by the one before it.
    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"moved", [&] { image->rectTransform()->SetAnchoredPosition({-90, 55}); }},
        {"resized", [&] { image->rectTransform()->SetSizeDelta({90, 40}); }},
        {"pivot", [&] { image->rectTransform()->SetPivot({0, 0}); }},
        {"turned", [&] { inner->transform().SetLocalRotation(Quaternion::Euler(0, 0, 30)); }},
        {"scaled", [&] { panel->SetLocalScale({0.5f, 0.5f, 1}); }},
        {"colour", [&] { image->SetColor(Color(1, 0, 0, 1)); }},
        {"tint", [&] { image->SetTintColor(Color(0.5f, 0.5f, 0.5f, 1)); }},
        {"fill", [&] { image->SetFillAmount(0.4f); }},
        {"text", [&] { label->SetText("Score 11"); }},
        {"text colour", [&] { label->SetColor(Color(0, 1, 0, 1)); }},
        {"group alpha", [&] { group->alpha = 0.5f; }},
        {"group hidden", [&] { group->alpha = 0.0f; }},
        {"mask graphic hidden", [&] { mask->showMaskGraphic = false; }},
        {"mask off", [&] { mask->SetEnabled(false); }},
        {"graphic off", [&] { inner->SetEnabled(false); }},
        {"object hidden", [&] { label->gameObject().SetActive(false); }},
        {"object shown", [&] { label->gameObject().SetActive(true); }},
        {"siblings", [&] { image->transform().SetAsLastSibling(); }},
        {"reparented", [&] { inner->transform().SetParent(&spare->transform(), false); }},
        {"destroyed", [&] { Destroy(&masked->gameObject()); }},
        {"child added first", [&] { Box("Extra", {0, 0}, {10, 10}).transform().SetAsFirstSibling(); }},
        {"canvas child hidden", [&] { panel->gameObject().SetActive(false); }},
        {"canvas child shown", [&] { panel->gameObject().SetActive(true); }},
        {"screen", [&] { ui().SetScreenSizeOverride(640, 480); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        world.Step();
        // Read before the fresh build, so it is the count from the step alone.
        EXPECT_EQ(ui().lastRebuiltBatches(), 1u);
        ExpectFreshLists();
        world.Step();
        // The extra step shows that the change was consumed; a flag left set would rebuild the
        // list in each frame.
        EXPECT_EQ(ui().lastRebuiltBatches(), 0u);
    }
}

// With the mask on the canvas object itself, the image and label lie inside the masked area. A
// change to one of them, or to the mask's own graphic, must still cost one rebuild and match a
// fresh build.
TEST_F(UISystemTest, ACanvasMaskedAtItsRootRebuildsAsOnePiece) {
    canvasObject->AddComponent<Image>();
    canvasObject->AddComponent<Mask>();
    world.Step();
    ExpectFreshLists();
    // Each lambda has its own type, so the list holds them as std::function. The changes add up
    // over the passes, as nothing is undone.
    for (const auto& change : std::vector<std::function<void()>>{
             [&] { image->SetFillAmount(0.3f); }, [&] { label->SetText("Score 12"); },
             [&] { canvasObject->GetComponent<Mask>()->showMaskGraphic = false; }}) {
        change();
        world.Step();
        EXPECT_EQ(ui().lastRebuiltBatches(), 1u);
        ExpectFreshLists();
    }
}

// Assigning a value that is already set must not mark the canvas as changed. The label text
// matches the one from SetUp, and the panel is already active, so these calls leave the scene as
// it was.
TEST_F(UISystemTest, SettingEqualValuesKeepsTheList) {
    image->SetColor(image->color());
    image->SetTintColor(image->tintColor());
    label->SetText("Score 10");
    image->rectTransform()->SetAnchoredPosition(image->rectTransform()->anchoredPosition());
    panel->gameObject().SetActive(true);
    world.Step();
    EXPECT_EQ(ui().lastRebuiltBatches(), 0u);
}

TEST_F(UISystemTest, AWorldCanvasFollowsItsPoseWithoutARebuild) {
    // The canvas hangs below a plain object, and the test moves that holder. The new pose
    // therefore has to come from the parent chain, not from a setter on the canvas.
    GameObject& holder = GameObject::Create("Bot");
    GameObject& go = GameObject::Create("Bar canvas", &holder.transform());
    RectTransform& root = go.AddComponent<RectTransform>();
    root.SetSizeDelta({2, 0.4f});
    go.AddComponent<Canvas>().SetRenderMode(RenderMode::WorldSpace);
    GameObject& fill = GameObject::Create("Fill", &go.transform());
    RectTransform& fillRect = fill.AddComponent<RectTransform>();
    fillRect.SetSizeDelta({1.5f, 0.3f});
    Image& bar = fill.AddComponent<Image>();
    world.Step();
    // The first step builds the new canvas's batch; this one shows that it is then kept.
    world.Step();
    EXPECT_EQ(ui().lastRebuiltBatches(), 0u);
    // One batch for the fixture's overlay canvas and one for the world canvas.
    ASSERT_EQ(ui().lastBatches().size(), 2u);

    holder.transform().SetPosition({3, 1, 7});
    holder.transform().SetRotation(Quaternion::Euler(0, 40, 0));
    world.Step();
    EXPECT_EQ(ui().lastRebuiltBatches(), 0u) << "only the batch's pose follows";
    // The kept items stay in the canvas's own units while localToWorld takes the new pose, so both
    // are compared here, with the default tolerance for world items.
    ExpectFreshLists();

    bar.SetColor(Color(1, 0, 0, 1));
    fillRect.SetAnchoredPosition({0.2f, 0});
    world.Step();
    // Two changes in the same frame cost a single rebuild, and the overlay batch is not counted
    // because nothing in it changed.
    EXPECT_EQ(ui().lastRebuiltBatches(), 1u);
    ExpectFreshLists();

    // Hiding the world canvas keeps the overlay's list.
    go.SetActive(false);
    world.Step();
    // Dropping a batch is not a rebuild. The comparison that follows also checks the number of
    // batches, so the hidden canvas must really be gone from the list.
    EXPECT_EQ(ui().lastRebuiltBatches(), 0u);
    ExpectFreshLists();
}

TEST_F(UISystemTest, AWorldTextRebuildsOnlyForItsTextColourOrBox) {
    GameObject& go = GameObject::Create("Damage");
    TextMesh3D& text = go.AddComponent<TextMesh3D>();
    text.SetText("-25");
    world.Step();
    world.Step();
    EXPECT_EQ(ui().lastRebuiltBatches(), 0u);
    // The text has no canvas, yet it gets a batch of its own beside the overlay's.
    ASSERT_EQ(ui().lastBatches().size(), 2u);

    go.transform().SetPosition({1, 2, 3});
    world.Step();
    EXPECT_EQ(ui().lastRebuiltBatches(), 0u);
    // Zero tolerance replaces the default for world items: moving the object may alter only the
    // batch's matrix, so glyph positions and sizes must stay exactly equal to a fresh build.
    ExpectFreshLists(0.0f);

    // Text and colour change through setters, while width and fontSize are assigned directly;
    // either way the next step must notice. As in the canvas test, the changes accumulate from
    // case to case.
    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"text", [&] { text.SetText("-30"); }},
        {"colour", [&] { text.SetColor(Color(1, 0.5f, 0, 0.5f)); }},
        {"box", [&] { text.width = 120.0f; }},
        {"size", [&] { text.fontSize = 20.0f; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        world.Step();
        // Only the text's batch counts; the overlay canvas is untouched in these cases.
        EXPECT_EQ(ui().lastRebuiltBatches(), 1u);
        ExpectFreshLists(0.0f);
    }
    text.SetText("");
    world.Step();
    EXPECT_EQ(ui().lastBatches().size(), 1u) << "nothing to draw, no batch";
}

}  // namespace
}  // namespace sky::test
