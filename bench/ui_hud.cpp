// HUD frame costs on the shipped main canvas (tests/ui/fixtures/MainCanvasScene.json):
//   BM_HudFrame             one frame of the hub and HUD widgets: 20 floating
//                           texts, 10 experience arrows, 3 counting tiles, a
//                           running experience fill, health and mana set
//                           every frame; the canvas draws nothing and no
//                           pointer is processed.
//   BM_HudFrameWithToolkit  the same plus the toolkit's work: a pointer
//                           raycast, layout and the draw lists.
//   BM_MainCanvasLayoutRebuild  a forced layout rebuild of the whole canvas
//                           (the screen's size changes) with every screen
//                           shell shown.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/MainCanvasBench.h"
#include "engine/core/WorldFind.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "framework/PoolSystem.h"
#include "ui/BaseUIElementView.h"
#include "ui/ExperienceArrowMover.h"
#include "ui/ExperienceBar.h"
#include "ui/FloatingText.h"
#include "ui/GameUIController.h"

namespace sky {
namespace {


// The canvas with a hero after a level load, its HUD in motion.
class HudBench : public bench::MainCanvasBench {
public:
    explicit HudBench(bool toolkit) : MainCanvasBench(Vector3(0, 1, 2)) {
        hub->ChangeUIElementStates({UIElementName::buffs}, true);
        for (TemporaryBonusType t :
             {TemporaryBonusType::MovementSpeed, TemporaryBonusType::EndlessMana, TemporaryBonusType::EndlessHealth})
            hub->AddBuffIndication(t, 1e6f, 1e6f);
        hub->RefreshExperienceBar(3, 0, 1000000, true);

        // Twenty texts that live for the whole run: their pooled copies get a
        // long life before they are handed out again.
        for (int i = 0; i < 20; ++i) Text(i);
        for (FloatingText* t : world->FindObjectsOfType<FloatingText>()) {
            t->m_lifetime = 1e6f;
            PoolSystem::ReturnToPool(t);
        }
        for (int i = 0; i < 20; ++i) Text(i);
        // Ten arrows that crawl, so they stay in flight.
        hub->SpawnExpArrows(3, 10, 1000000, 1000);
        for (ExperienceArrowMover* a : world->FindObjectsOfType<ExperienceArrowMover>()) a->speed = 1e-4f;

        canvas = hub->GetComponent<Canvas>();
        if (toolkit) {
            EventSystem* events = world->FindObjectOfType<EventSystem>();
            events->SetInputSource([] { return PointerFrame::MouseAt({960, 700}); });
        } else {
            canvas->SetEnabled(false);  // no draw lists
            world->FindObjectOfType<EventSystem>()->SetEnabled(false);
        }
    }
    void Text(int i) {
        hub->ShowCombatText("-" + std::to_string(10 + i), {static_cast<float>(i % 5) - 2.0f, 1.5f, 6.0f},
                            Color(1, 1, 1, 1));
    }

    void Frame() {
        ++frame;
        hub->SetHealthValue(static_cast<float>(frame % 100), 100.0f);
        hub->SetManaValue(static_cast<float>(frame % 50) / 50.0f + 0.01f);
        if (hub->experienceBar->runningAnimations() == 0) hub->RefreshExperienceBar(3, frame, 1000000, false);
        world->Step();
    }

    Canvas* canvas = nullptr;
    int frame = 0;
};

void CountMovers(benchmark::State& state, HudBench& bench) {
    int texts = 0;
    for (FloatingText* t : bench.world->FindObjectsOfType<FloatingText>()) texts += t->gameObject().name() == "CombatText";
    state.counters["texts"] = texts;
    state.counters["arrows"] = static_cast<double>(bench.world->FindObjectsOfType<ExperienceArrowMover>().size());
}

void BM_HudFrame(benchmark::State& state) {
    HudBench bench(false);
    for (auto _ : state) bench.Frame();
    CountMovers(state, bench);
}
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMicrosecond);

void BM_HudFrameWithToolkit(benchmark::State& state) {
    HudBench bench(true);
    for (auto _ : state) bench.Frame();
    CountMovers(state, bench);
    state.counters["batches"] = static_cast<double>(bench.world->System<UISystem>().lastBatches().size());
}
BENCHMARK(BM_HudFrameWithToolkit)->Unit(benchmark::kMicrosecond);

void BM_MainCanvasLayoutRebuild(benchmark::State& state) {
    HudBench bench(true);
    // Every screen shell of the canvas shown at once.
    std::vector<BaseUIElementView*> views;
    bench.hub->gameObject().GetComponentsInChildren(views, true);
    for (BaseUIElementView* v : views) v->gameObject().SetActive(true);
    bench.world->Step();
    // A screen one pixel narrower and back: every rectangle of the canvas is
    // placed again, every layout group and text measured again.
    UISystem& ui = bench.world->System<UISystem>();
    bool narrow = false;
    for (auto _ : state) {
        narrow = !narrow;
        ui.SetScreenSizeOverride(narrow ? 1919 : 1920, 1080);
        ui.UpdateLayout();
    }
}
BENCHMARK(BM_MainCanvasLayoutRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sky

BENCHMARK_MAIN();
