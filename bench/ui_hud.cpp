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
//   BM_HudCityStanding      the whole game in the shipped city ("LoadingScene"
//   BM_HudCityMoving        into "Hub_Scene_New", a player at level 1 past the
//                           intro, the main canvas with its pointers, the
//                           city's world canvases), headless at 50 Hz, one
//                           world for both; moving: the scripted hero walks,
//                           turns, jumps, flies up and casts in a 300-frame
//                           loop. Counters (means a frame): frame_us, ui_us
//                           (the toolkit's own work: event system, layout,
//                           draw lists) and rebuilt (batches built anew).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/GameApp.h"
#include "app/InputScript.h"
#include "bench/MainCanvasBench.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Screen.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/JsonRecord.h"
#include "flow/GameController.h"
#include "flow/PlayerSaves.h"
#include "hero/PlayerController.h"
#include "services/ConsentStatus.h"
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

// ---- The shipped city --------------------------------------------------------

// The hero's loop, 300 frames, back where it began: forward and back, a turn
// each way, a jump, a climb in flight, a look up and down, a cast.
std::string CityLoopScript(int loops) {
    std::string events;
    auto add = [&events](int frame, const char* channel, float value) {
        if (!events.empty()) events += ", ";
        events += fmt::format(R"({{"frame": {}, "channel": "{}", "value": {}}})", frame, channel, value);
    };
    for (int i = 0; i < loops; ++i) {
        const int f = i * 300;
        add(f, "VerticalMove", 1.0f);
        add(f + 10, "Horizontal", 0.5f);
        add(f + 60, "Horizontal", 0.0f);
        add(f + 80, "Jump", 1.0f);
        add(f + 84, "Jump", 0.0f);
        add(f + 100, "Jump", 1.0f);
        add(f + 140, "Jump", 0.0f);
        add(f + 150, "VerticalMove", -1.0f);
        add(f + 160, "Horizontal", -0.5f);
        add(f + 210, "Horizontal", 0.0f);
        add(f + 215, "Vertical", 0.3f);
        add(f + 235, "Vertical", -0.3f);
        add(f + 255, "Vertical", 0.0f);
        add(f + 220, "Ability1", 1.0f);
        add(f + 250, "Ability1", 0.0f);
    }
    return R"({"events": [)" + events + "]}";
}

// "LoadingScene" into the city with the shipped services and hub.
class CityHudBench {
public:
    CityHudBench() {
        RegisterAllTypes();
        const std::filesystem::path assets = bench::Source("assets");
        AssetDatabase::SetRoot(assets);
        InputSystem::SetDefaultAxesFile(assets / "input/axes.json");
        PhysicsLayers::Global().LoadFile((assets / "physics/layers.json").string());
        PlayerPrefs::OpenInMemory();
        SystemsManager::ResetRegistry();
        ConsentStatus::ResetForTesting();
        PlayerPrefs::SetInt("PlayerConsent", 1);
        PlayerSaves saves;
        saves.currentLevelNumber = 1;
        PlayerPrefs::SetString("playerSaves", ToJson(saves));
        PlayerPrefs::SetInt("PlayedIntroKey", 1);

        world = std::make_unique<World>();
        world->SetFrameDelta(0.02f);
        if (!world->System<SceneManager>().LoadScene("LoadingScene")) throw std::runtime_error("no LoadingScene");
        for (int i = 0; i < 3000 && !InTheCity(); ++i) world->Step();
        if (!InTheCity()) throw std::runtime_error("the city did not come up");
        for (int i = 0; i < 100; ++i) world->Step();  // the level's first second

        for (auto [phase, order] : {std::pair(WorldPhase::Input, UISystem::kInputOrder),
                                    std::pair(WorldPhase::Render, UISystem::kRenderOrder)}) {
            world->AddPhaseCallback(phase, [this] { uiStart = Clock::now(); }, order - 1);
            world->AddPhaseCallback(phase, [this] { uiTime += Clock::now() - uiStart; }, order + 1);
        }
    }
    ~CityHudBench() {
        world.reset();
        SystemsManager::ResetRegistry();
        PlayerPrefs::Close();
        AssetDatabase::UnloadAll();
    }
    CityHudBench(const CityHudBench&) = delete;
    CityHudBench& operator=(const CityHudBench&) = delete;

    bool InTheCity() const {
        const GameController* game = world->FindObjectOfType<GameController>();
        return game && !game->IsLevelLoadingStarted() && game->GetCurrentLevelName() == "Hub_Scene_New" &&
               world->FindObjectOfType<PlayerController>();
    }

    void Frame(InputScript* script) {
        if (script) {
            // Each loop starts where the first began, so the hero never leaves the city.
            if (frame % 300 == 0) Teleport(script == loopStartedBy ? loopStart : Here(script));
            script->BeforeFrame(frame, world->System<InputSystem>());
        }
        ++frame;
        world->Step();
        rebuilt += world->System<UISystem>().lastRebuiltBatches();
    }

    PlayerController* Hero() const { return world->FindObjectOfType<PlayerController>(); }
    Vector3 Here(InputScript* script) {
        loopStartedBy = script;
        const PlayerController* hero = Hero();
        loopStart = hero ? hero->transform().position() : Vector3::zero();
        return loopStart;
    }
    void Teleport(const Vector3& to) {
        PlayerController* hero = Hero();
        if (!hero) return;
        hero->transform().SetPosition(to);
        if (Rigidbody* body = hero->GetComponent<Rigidbody>()) body->SetVelocity(Vector3::zero());
    }

    using Clock = std::chrono::steady_clock;
    std::unique_ptr<World> world;
    InputScript* loopStartedBy = nullptr;
    Vector3 loopStart;
    std::int64_t frame = 0;
    Clock::time_point uiStart;
    Clock::duration uiTime{};
    std::size_t rebuilt = 0;
};

// One city for the process: the hero walks on from where the last run left him.
CityHudBench& City() {
    static CityHudBench city;
    return city;
}

void RunCity(benchmark::State& state, InputScript* script) {
    CityHudBench& bench = City();
    bench.uiTime = {};
    bench.rebuilt = 0;
    const auto start = CityHudBench::Clock::now();
    std::int64_t frames = 0;
    for (auto _ : state) {
        bench.Frame(script);
        ++frames;
    }
    const double total = std::chrono::duration<double, std::micro>(CityHudBench::Clock::now() - start).count();
    state.counters["frame_us"] = total / static_cast<double>(frames);
    state.counters["rebuilt"] = static_cast<double>(bench.rebuilt) / static_cast<double>(frames);
    state.counters["ui_us"] =
        std::chrono::duration<double, std::micro>(bench.uiTime).count() / static_cast<double>(frames);
}

void BM_HudCityStanding(benchmark::State& state) { RunCity(state, nullptr); }
BENCHMARK(BM_HudCityStanding)->Unit(benchmark::kMicrosecond);

void BM_HudCityMoving(benchmark::State& state) {
    static std::optional<InputScript> script;
    if (!script) {
        std::string error;
        script = InputScript::Parse(CityLoopScript(1000), "city loop", error);
        if (!script) {
            state.SkipWithError(error.c_str());
            return;
        }
        // A first loop, so the pools and caches of the moving hero are filled.
        for (int i = 0; i < 300; ++i) City().Frame(&*script);
    }
    RunCity(state, &*script);
}
BENCHMARK(BM_HudCityMoving)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sky

BENCHMARK_MAIN();
