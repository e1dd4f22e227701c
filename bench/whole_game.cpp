// The whole game's frame in the city: "LoadingScene" brings up the services
// and the HUD and loads "Hub_Scene_New" as a returning player would (level 1,
// tutorial and intro done); the hero walks the city's streets on the input
// axes while the city's own bots, props, traffic and HUD run, with bots from
// the real prefabs added on the streets (40 % fists, 30 % guns, 20 %
// civilians, 10 % robots, two patrol points 12 m apart each) until the city
// holds N, all listed in its spawner and culler. Headless, one 20 ms physics
// step a frame.
//
// BM_WholeGameCity/N reports counters bots (listed), active (switched on by
// the culler at the end), hero_walked_m (his path in the timed frames), frame_us (mean) and median_us (median frame),
// per_bot_us ((frame(N) - frame(50)) / (N - 50), frame(50) measured earlier
// in the same run), step_per_bot_us (the same over the previous N: equal
// slopes say the cost is linear), load_avg (the machine's), and <phase>_us: a frame's cost by phase (physics, crowd,
// bots, hero, world objects, UI, animation, render submission, ...) from
// profiled frames after the timed ones; the label names the five largest.
//
// BM_WholeGameCityWindowed/50 is the same city drawn in an offscreen window
// (SDL's offscreen driver, llvmpipe) at the window's default size, the
// rasteriser finishing each frame outside the timed part: counters
// draw_calls, triangles, submit_ms (wall time of the render submission),
// submit_cpu_ms (the main thread's CPU time in it, llvmpipe's vertex work
// included) and build_ms (the engine's own CPU part: gather, cull, sort).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <fmt/format.h>

#include "app/InputScript.h"
#include "bench/BenchWorld.h"
#include "bots/BotsActiveController.h"
#include "bots/PatrollingBot.h"
#include "bots/PatrollingBotSpawner.h"
#include "bots/RegisterBotsTypes.h"
#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/core/WorldFind.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Random.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Window.h"
#include "engine/storage/JsonRecord.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/UiTypes.h"
#include "flow/GameController.h"
#include "flow/PlayerSaves.h"
#include "flow/QuestsManager.h"
#include "flow/RegisterFlowTypes.h"
#include "flow/TutorialManager.h"
#include "framework/RegisterFrameworkIoTypes.h"
#include "framework/RegisterFrameworkTypes.h"
#include "hero/PlayerController.h"
#include "hero/RegisterHeroTypes.h"
#include "services/ConsentStatus.h"
#include "services/RegisterServicesTypes.h"
#include "ui/RegisterGameUiTypes.h"
#include "world/RegisterWorldTypes.h"

namespace sky {
namespace {

constexpr float kDt = 0.02f;
constexpr int kLoadFrames = 1500;
constexpr int kWarmUpFrames = 150;
constexpr int kTimedFrames = 500;
constexpr int kProfiledFrames = 200;

// The hero walks forward and turns a little: a loop through the city's
// streets, pushing along the blocks where it meets them.
constexpr const char* kWalk = R"({"events": [
  {"frame": 0, "channel": "VerticalMove", "value": 1},
  {"frame": 0, "channel": "Horizontal", "value": 0.25}
]})";

// The interior streets of the city's grid (blocks on a 16 m pitch from
// x = 68, z = -40): along z at these x, along x at these z.
constexpr float kStreetsX[5] = {76, 92, 108, 124, 140};
constexpr float kStreetsZ[5] = {-32, -16, 0, 16, 32};

class WholeGameCity : public bench::BenchWorld {
public:
    WholeGameCity(int bots, bool windowed) : BenchWorld(kDt) {
        ConsentStatus::ResetForTesting();
        // A returning player: past the skin selector and the intro, the
        // tutorial done, the first quests behind.
        PlayerSaves saves;
        saves.currentLevelNumber = 1;
        PlayerPrefs::SetString(std::string(GameController::PlayerSavesPrefsKey), ToJson(saves));
        PlayerPrefs::SetInt("PlayedIntroKey", 1);
        PlayerPrefs::SetInt(std::string(TutorialManager::LastTutorialPhasePrefsKey), 9999);
        PlayerPrefs::SetInt(std::string(QuestsManager::QuestPrefsKey), 3);
        Random::InitState(7);
        if (windowed) {
            WindowOptions o;
            o.offscreen = true;
            o.vsync = false;
            std::string error;
            window = Window::Open(o, error);
            if (!window) throw std::runtime_error("no offscreen window: " + error);
            if (!world->System<RenderSystem>().AttachWindow(window))
                throw std::runtime_error("the GL backend did not start");
            world->System<RenderSystem>().SetAutoPresent(false);
        }
        if (!world->System<SceneManager>().LoadScene("LoadingScene"))
            throw std::runtime_error("LoadingScene did not load");
        GameController* game = nullptr;
        for (int i = 0; i < kLoadFrames; ++i) {
            world->Step();
            game = world->FindObjectOfType<GameController>();
            hero = world->FindObjectOfType<PlayerController>();
            if (game && !game->IsLevelLoadingStarted() && game->GetCurrentLevelName() == "Hub_Scene_New" && hero)
                break;
        }
        if (!game || game->GetCurrentLevelName() != "Hub_Scene_New" || !hero)
            throw std::runtime_error("the hub did not come up");
        // The street grid's own spawner and culler (the mechanics quarter has a spawner too).
        for (PatrollingBotSpawner* s : world->FindObjectsOfType<PatrollingBotSpawner>())
            if (s->gameObject().name() == "City bots") spawner = s;
        for (BotsActiveController* c : world->FindObjectsOfType<BotsActiveController>())
            if (c->gameObject().name() == "City culler") culler = c;
        if (!spawner || !culler) throw std::runtime_error("the city has no spawner or culler");
        world->StepSeconds(0.5f);

        // The hero on the city's western street, facing north; the bots'
        // blows do not hurt him (as in a tutorial beat), so no run ends in
        // his death.
        hero->SetFreezeHpMp(true);
        hero->transform().SetPosition(Vector3(92, 0.1f, -16));
        if (Rigidbody* body = hero->GetComponent<Rigidbody>()) body->SetVelocity(Vector3::zero());
        for (int k = static_cast<int>(spawner->patrolPoints.size()); k < bots; ++k) AddStreetBot(k);
        std::string error;
        walk = InputScript::Parse(kWalk, "walk", error);
        if (!walk) throw std::runtime_error(error);
    }
    ~WholeGameCity() {
        world.reset();  // before its window
        window.reset();
    }

    // Bot k of the mix on street k % 10 (five along z, five along x).
    void AddStreetBot(int k) {
        static const char* const kinds[10] = {"MeleeBot", "MeleeBot", "MeleeBot", "MeleeBot",    "GunBot",
                                              "GunBot",   "GunBot",   "CivilianBot", "CivilianBot", "RobotBot"};
        const int street = k % 10;
        const float from = static_cast<float>((k * 7) % 76);
        auto at = [&](float s) {
            return street < 5 ? Vector3(kStreetsX[street], 0, -44.0f + s) : Vector3(64.0f + s, 0, kStreetsZ[street - 5]);
        };
        GameObject* go = Instantiate(std::string_view(std::string("prefabs/bots/") + kinds[k % 10] + ".json"));
        if (!go) throw std::runtime_error("a bot prefab did not load");
        go->SetActive(false);
        go->transform().SetParent(&spawner->transform());
        go->transform().SetPosition(at(from + 2));
        BotInfo info;
        info.patrollingBot = Ref<PatrollingBot>(go->GetComponent<PatrollingBot>());
        for (float s : {from, from + 12}) {
            GameObject& point = GameObject::Create("Point", &spawner->transform());
            point.transform().SetPosition(at(s));
            info.patrolPoints.emplace_back(&point.transform());
        }
        spawner->patrolPoints.push_back(info);
        culler->allNpc.emplace_back(&go->transform());
        go->SetActive(true);
    }

    void Frame() {
        walk->BeforeFrame(frame++, world->System<InputSystem>());
        world->Step();
    }

    int Active() const {
        int n = 0;
        for (const BotInfo& info : spawner->patrolPoints)
            if (const PatrollingBot* bot = info.patrollingBot.Get(); bot && bot->gameObject().activeInHierarchy()) ++n;
        return n;
    }
    int Listed() const { return static_cast<int>(spawner->patrolPoints.size()); }

    std::shared_ptr<Window> window;
    PlayerController* hero = nullptr;
    PatrollingBotSpawner* spawner = nullptr;
    BotsActiveController* culler = nullptr;
    std::optional<InputScript> walk;
    std::int64_t frame = 0;
};

// The phase a profiled entry belongs to: component classes by the folder
// that registers them, phase callbacks by their system.
class Phases {
public:
    Phases() {
        Folder("engine", RegisterCoreTypes);
        Folder("physics", RegisterPhysicsTypes);
        Folder("crowd", RegisterNavTypes);
        Folder("animation", RegisterAnimTypes);
        Folder("effects", RegisterRenderTypes);
        Folder("audio", RegisterAudioTypes);
        Folder("UI", RegisterUiTypes);
        Folder("UI", RegisterGameUiTypes);
        Folder("bots", RegisterBotsTypes);
        Folder("hero", RegisterHeroTypes);
        Folder("world objects", RegisterWorldTypes);
        Folder("game services", RegisterFlowTypes);
        Folder("game services", RegisterFrameworkTypes);
        Folder("game services", RegisterFrameworkIoTypes);
        Folder("game services", RegisterServicesTypes);
    }

    std::string Of(const FrameProfiler::Entry& e) const {
        switch (e.kind) {
            case FrameProfiler::Kind::Hook:
                for (const auto& [phase, registry] : folders_)
                    if (registry->Find(e.type)) return phase;
                return "other";
            case FrameProfiler::Kind::PhaseCallback: {
                static const std::pair<const char*, const char*> systems[] = {
                    {"PhysicsSystem/", "physics"},   {"NavMeshSystem/", "crowd"},
                    {"UISystem/", "UI"},             {"RenderSystem/Render", "render submission"},
                    {"AnimationSystem/", "animation"}, {"TweenSystem/", "tweens"},
                };
                for (const auto& [prefix, phase] : systems)
                    if (e.label.starts_with(prefix)) return phase;
                return "engine services";
            }
            case FrameProfiler::Kind::EngineStep: return "routines, delayed calls, starts";
        }
        return "other";
    }

private:
    // Registration functions of the folders a class may belong to; the first
    // that registers it names its phase.
    void Folder(const char* phase, void (*registerTypes)(TypeRegistry&)) {
        auto registry = std::make_unique<TypeRegistry>();
        registerTypes(*registry);
        folders_.emplace_back(phase, std::move(registry));
    }
    std::vector<std::pair<std::string, std::unique_ptr<TypeRegistry>>> folders_;
};

// Profiled frames after the timed ones: microseconds a frame by phase, as
// counters, and the five largest in the label.
void ReportPhases(benchmark::State& state, WholeGameCity& city) {
    static const Phases phases;
    FrameProfiler& profiler = city.world->profiler();
    profiler.Reset();
    profiler.SetEnabled(true);
    for (int i = 0; i < kProfiledFrames; ++i) city.Frame();
    profiler.SetEnabled(false);
    std::map<std::string, double> byPhase;
    for (const FrameProfiler::Entry& e : profiler.entries()) byPhase[phases.Of(e)] += e.seconds;
    std::vector<std::pair<double, std::string>> ranked;
    for (const auto& [phase, seconds] : byPhase) {
        const double us = seconds * 1e6 / static_cast<double>(profiler.frames());
        state.counters[phase + "_us"] = us;
        ranked.emplace_back(us, phase);
    }
    std::sort(ranked.rbegin(), ranked.rend());
    std::string label;
    for (std::size_t i = 0; i < ranked.size() && i < 5; ++i)
        label += fmt::format("{}{} {:.0f}", i ? ", " : "", ranked[i].second, ranked[i].first);
    state.SetLabel(label + " (us/frame, profiled)");
}

double frame50Us = -1;
int previousBots = 0;
double previousUs = -1;

// The machine's one-minute load average (the machine is shared).
double LoadAverage() {
    std::ifstream in("/proc/loadavg");
    double load = 0;
    return in >> load ? load : -1;
}

void BM_WholeGameCity(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::unique_ptr<WholeGameCity> city;
    try {
        city = std::make_unique<WholeGameCity>(n, false);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    for (int i = 0; i < kWarmUpFrames; ++i) city->Frame();
    std::vector<double> frames;
    frames.reserve(kTimedFrames);
    double walked = 0;
    Vector3 at = city->hero->transform().position();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        city->Frame();
        frames.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        const Vector3 now = city->hero->transform().position();
        walked += (now - at).magnitude();
        at = now;
    }
    double total = 0;
    for (double f : frames) total += f;
    const double mean = total / static_cast<double>(frames.size());
    std::nth_element(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(frames.size() / 2), frames.end());
    const double median = frames[frames.size() / 2];
    if (n == 50) frame50Us = median;
    state.counters["bots"] = city->Listed();
    state.counters["active"] = city->Active();
    state.counters["hero_walked_m"] = walked;
    state.counters["frame_us"] = mean;
    state.counters["median_us"] = median;
    if (n > 50 && frame50Us >= 0) state.counters["per_bot_us"] = (median - frame50Us) / (n - 50);
    if (n > previousBots && previousUs >= 0)
        state.counters["step_per_bot_us"] = (median - previousUs) / (n - previousBots);
    if (n != previousBots) {
        previousBots = n;
        previousUs = median;
    }
    state.counters["load_avg"] = LoadAverage();
    ReportPhases(state, *city);
}
BENCHMARK(BM_WholeGameCity)->Arg(50)->Arg(200)->Arg(500)->Iterations(kTimedFrames)->Unit(benchmark::kMicrosecond);

void BM_WholeGameCityWindowed(benchmark::State& state) {
    std::unique_ptr<WholeGameCity> city;
    try {
        city = std::make_unique<WholeGameCity>(static_cast<int>(state.range(0)), true);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    for (int i = 0; i < kWarmUpFrames; ++i) city->Frame();
    const RenderSystem& rs = city->world->System<RenderSystem>();
    double submit = 0, cpu = 0, build = 0;
    for (auto _ : state) {
        city->Frame();
        submit += rs.lastStats().submitMilliseconds;
        cpu += rs.lastStats().submitCpuMilliseconds;
        build += rs.lastStats().buildMilliseconds;
        // The rasteriser finishes the frame here, so the next submission
        // does not wait for it (a window's swap would).
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["draw_calls"] = rs.lastStats().drawCalls;
    state.counters["triangles"] = rs.lastStats().triangles;
    state.counters["cameras"] = rs.lastStats().cameras;
    state.counters["submit_ms"] = submit / frames;
    state.counters["submit_cpu_ms"] = cpu / frames;
    state.counters["build_ms"] = build / frames;
}
BENCHMARK(BM_WholeGameCityWindowed)->Arg(50)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace sky

BENCHMARK_MAIN();
