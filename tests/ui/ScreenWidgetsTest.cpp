// Small widgets of the management screens: the scroll bar that keeps its
// handle's size, and the cut-out image that draws outside its mask.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "tests/support/UiTestTypes.h"
#include "ui/CutoutMaskUI.h"
#include "ui/FixedSizeScrollbar.h"

namespace sky::test {
namespace {

class ScreenWidgetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterUiTestTypes();
        world = std::make_unique<World>();
        world->SetFrameDelta(0.05f);
    }
    std::unique_ptr<World> world;
};

TEST_F(ScreenWidgetsTest, TheFixedScrollbarRestoresItsHandleSize) {
    GameObject& bar = GameObject::Create("Bar");
    auto& rect = bar.AddComponent<RectTransform>();
    rect.SetSizeDelta(Vector2(20, 400));
    GameObject& handle = GameObject::Create("Handle", &bar.transform());
    auto& handleRect = handle.AddComponent<RectTransform>();
    auto& scrollbar = bar.AddComponent<FixedSizeScrollbar>();
    scrollbar.handleRect = Ref<RectTransform>(&handleRect);
    scrollbar.fixedHandleSize = 0.15f;

    // What a scroll view does: a size by its content, then the position.
    scrollbar.SetSize(0.6f);
    scrollbar.SetValueWithoutNotify(0.3f);
    EXPECT_FLOAT_EQ(scrollbar.size(), 0.15f);
    EXPECT_FLOAT_EQ(scrollbar.value(), 0.3f);
    scrollbar.SetSize(0.8f);
    rect.SetSizeDelta(Vector2(20, 300));
    world->Step();
    EXPECT_FLOAT_EQ(scrollbar.size(), 0.15f);

    // Without a handle it is left alone.
    scrollbar.handleRect = {};
    scrollbar.SetSize(0.6f);
    scrollbar.SetValueWithoutNotify(0.5f);
    EXPECT_FLOAT_EQ(scrollbar.size(), 0.6f);
}

TEST_F(ScreenWidgetsTest, TheCutoutDrawsWhereTheStencilIsNotItsMasks) {
    GameObject& go = GameObject::Create("Dim");
    go.AddComponent<RectTransform>();
    const auto& cutout = go.AddComponent<CutoutMaskUI>();
    EXPECT_EQ(cutout.GetMaterialForRendering().GetInt("_StencilComp", -1), 6);
    EXPECT_EQ(cutout.GetMaterialForRendering().stencilComparison(), CompareFunction::NotEqual);
}

}  // namespace
}  // namespace sky::test
