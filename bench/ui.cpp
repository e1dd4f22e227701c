// UI frame cost: a canvas of 300 widgets in 3 layout groups (a vertical
// list, a horizontal bar and a grid). Each iteration runs a full layout of
// the three groups, one raycast and the draw-list build.
// Arg 0: a HUD mix (every third widget a button with a sliced background
// and a label, the others simple icons); arg 1: every widget sliced.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

using namespace sky;

RectTransform& Make(const std::string& name, Transform& parent, Vector2 size) {
    GameObject& go = GameObject::Create(name, &parent);
    RectTransform& rt = go.AddComponent<RectTransform>();
    rt.SetSizeDelta(size);
    return rt;
}

// One widget: an image, every third one a button with a label.
void Widget(Transform& parent, int i, bool allSliced) {
    RectTransform& rt = Make("w" + std::to_string(i), parent, {80, 30});
    Image& img = rt.gameObject().AddComponent<Image>();
    const bool button = i % 3 == 0;
    img.SetSprite(SpriteLibrary::Get(button || allSliced ? "builtin:rounded" : "builtin:circle"));
    img.SetType(button || allSliced ? ImageType::Sliced : ImageType::Simple);
    if (button) {
        rt.gameObject().AddComponent<Button>().targetGraphic = Ref<Graphic>(&img);
        RectTransform& label = Make("label", rt, {0, 0});
        label.Stretch();
        Text& t = label.gameObject().AddComponent<Text>();
        t.SetText("Item " + std::to_string(i));
        t.SetAlignment(TextAnchor::MiddleCenter);
        t.raycastTarget = false;
    }
}

void BM_UiFrame(benchmark::State& state) {
    World world;
    UISystem& ui = world.System<UISystem>();
    ui.SetScreenSizeOverride(1920, 1080);
    GameObject& canvasObject = GameObject::Create("Canvas");
    RectTransform& root = canvasObject.AddComponent<RectTransform>();
    canvasObject.AddComponent<Canvas>();

    RectTransform& list = Make("list", root, {300, 900});
    auto& v = list.gameObject().AddComponent<VerticalLayoutGroup>();
    v.spacing = 2;
    v.childControlHeight = false;
    v.childForceExpandHeight = false;
    RectTransform& bar = Make("bar", root, {1800, 40});
    bar.SetAnchoredPosition({0, -500});
    auto& h = bar.gameObject().AddComponent<HorizontalLayoutGroup>();
    h.childControlWidth = true;
    RectTransform& gridRect = Make("grid", root, {900, 600});
    gridRect.SetAnchoredPosition({400, 0});
    auto& grid = gridRect.gameObject().AddComponent<GridLayoutGroup>();
    grid.cellSize = {80, 30};
    grid.spacing = {4, 4};
    const bool allSliced = state.range(0) == 1;
    for (int i = 0; i < 100; ++i) Widget(list, i, allSliced);
    for (int i = 100; i < 200; ++i) Widget(bar, i, allSliced);
    for (int i = 200; i < 300; ++i) Widget(gridRect, i, allSliced);

    std::vector<OverlayBatch> batches;
    std::vector<RaycastResult> hits;
    ui.BuildDrawLists(batches);  // first layout, glyph metrics warm
    float x = 0;
    for (auto _ : state) {
        ui.MarkLayoutForRebuild(list);
        ui.MarkLayoutForRebuild(bar);
        ui.MarkLayoutForRebuild(gridRect);
        ui.UpdateLayout();
        x = x > 1900 ? 0 : x + 37;
        ui.RaycastAll(Vector2(x, 540), hits);
        ui.BuildDrawLists(batches);
        benchmark::DoNotOptimize(batches.data());
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["items"] = static_cast<double>(batches.empty() ? 0 : batches[0].size());
}
BENCHMARK(BM_UiFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
