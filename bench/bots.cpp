// Costs of the bots' body and services:
//   BM_BotsNeighbourQuery/N   one radius-4 query of the enemies manager among N
//                             bots on a 3 m lattice (the hurt bot's alert)
//   BM_BotsCullerWake/100     one culler check switching 100 bot bodies on
//   BM_BotsCullerIdleCheck/200  one culler check that changes nothing
//   BM_BotsArcSearch/200      the homing search, 20 of 200 bots in range
//   BM_BotsLightning/300      the lightning target, 20 of 300 hittables in range
//   BM_BotCanvasesFrame/N     a frame of N status canvases with their bars
//                             (WithToolkit: also their layout and draw lists)
//   BM_BotProjectilesStep/100 a physics step with 100 projectiles in flight
//   BM_RagdollStandUpTest     one room-to-stand test of a lying ragdoll
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "bots/BotCanvas.h"
#include "bots/BotProjectile.h"
#include "bots/BotsActiveController.h"
#include "bots/EnemiesManager.h"
#include "bots/PatrollingBot.h"
#include "bots/RagDoll.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Prefab.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/PoolSystem.h"
#include "framework/SystemsManager.h"
#include "hero/IHittable.h"
#include "tests/support/FakeGameController.h"
#include "tests/support/TestHittable.h"
#include "tests/support/TestPlayerController.h"

namespace sky {
namespace {

using namespace sky::test;

// A world with the game's types, the real assets and, on request, the
// registry with a game controller and the enemies manager.
class BotsBench {
public:
    BotsBench() {
        RegisterAllTypes();
        TypeRegistry& r = TypeRegistry::Global();
        r.Register<FakeGameController>("Bench.FakeGameController");
        r.Register<TestPlayerController>("Bench.TestPlayerController");
        r.Register<TestHittable>("Bench.TestHittable");
        PhysicsLayers::Global().LoadFile(SKYCASTER_SOURCE_DIR "/assets/physics/layers.json");
        PlayerPrefs::OpenInMemory();
        SystemsManager::ResetRegistry();
        AssetDatabase::SetRoot(std::filesystem::path(SKYCASTER_SOURCE_DIR) / "assets");
        world.SetFrameDelta(0.02f);
        world.CreateScene("Level");
    }
    ~BotsBench() {
        SystemsManager::ResetRegistry();
        PlayerPrefs::Close();
    }

    // The game controller (with a hero at `heroAt`), the enemies manager, the registry.
    void Services(const Vector3& heroAt = Vector3::zero()) {
        game = &GameObject::Create("Game").AddComponent<FakeGameController>();
        manager = &GameObject::Create("Enemies").AddComponent<EnemiesManager>();
        GameObject& heroObject = GameObject::Create("Hero");
        heroObject.SetTag("Player");
        heroObject.transform().SetPosition(heroAt);
        hero = &heroObject.AddComponent<TestPlayerController>();
        game->hero = Ref<PlayerController>(hero);
        GameObject::Create("SystemsManager").AddComponent<SystemsManager>();
    }

    PatrollingBot& Bot(const Vector3& at) {
        GameObject& go = GameObject::Create("Bot");
        go.SetTag("Enemy");
        go.transform().SetPosition(at);
        return go.AddComponent<PatrollingBot>();
    }

    void Wall(const Vector3& center, const Vector3& size) {
        GameObject& go = GameObject::Create("Wall");
        go.SetLayer(LayerMask::NameToLayer("Wall"));
        go.transform().SetPosition(center);
        go.AddComponent<BoxCollider>().SetSize(size);
    }

    World world;
    FakeGameController* game = nullptr;
    EnemiesManager* manager = nullptr;
    TestPlayerController* hero = nullptr;
};

void BM_BotsNeighbourQuery(benchmark::State& state) {
    BotsBench b;
    b.Services(Vector3(-100, 0, -100));
    const int n = static_cast<int>(state.range(0));
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    std::vector<Vector3> points;
    for (int i = 0; i < n; ++i) {
        const Vector3 at(static_cast<float>(i % side) * 3, 0, static_cast<float>(i / side) * 3);
        b.Bot(at);
        points.push_back(at + Vector3(1, 0, 1));
    }
    b.world.Step();  // started: alive and registered
    std::size_t found = 0, k = 0;
    for (auto _ : state) {
        const std::vector<Ref<PatrollingBot>> near = b.manager->GetAliveEnemiesInRadius(points[k], 4.0f);
        found += near.size();
        k = (k + 1) % points.size();
        benchmark::DoNotOptimize(near.data());
    }
    state.counters["bots"] = n;
    state.counters["found_per_query"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BotsNeighbourQuery)->Arg(50)->Arg(500)->Unit(benchmark::kNanosecond);

void BM_BotsCullerWake(benchmark::State& state) {
    BotsBench b;
    b.Services(Vector3(0, 0, 0));
    const int n = static_cast<int>(state.range(0));
    GameObject& cullerObject = GameObject::Create("Culler");
    cullerObject.SetActive(false);
    BotsActiveController& culler = cullerObject.AddComponent<BotsActiveController>();
    culler.distanceNpcActivation = 50;
    for (int i = 0; i < n; ++i) {
        GameObject* bot = Instantiate(std::string_view("prefabs/bots/BotBody.json"));
        bot->transform().SetPosition(Vector3(static_cast<float>(i % 10) * 2, 0, static_cast<float>(i / 10) * 2));
        culler.allNpc.emplace_back(&bot->transform());
    }
    cullerObject.SetActive(true);
    b.world.Step();  // the bodies have started; all in reach
    Transform& hero = b.hero->transform();
    for (auto _ : state) {
        state.PauseTiming();
        hero.SetPosition(Vector3(0, 0, 500));
        culler.CheckActivity();  // all off
        hero.SetPosition(Vector3::zero());
        state.ResumeTiming();
        culler.CheckActivity();  // all on
    }
    state.counters["bots"] = n;
    state.counters["registered"] = static_cast<double>(b.manager->ActiveEnemies().size());
}
BENCHMARK(BM_BotsCullerWake)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_BotsCullerIdleCheck(benchmark::State& state) {
    BotsBench b;
    b.Services();
    GameObject& cullerObject = GameObject::Create("Culler");
    cullerObject.SetActive(false);
    BotsActiveController& culler = cullerObject.AddComponent<BotsActiveController>();
    for (int i = 0; i < state.range(0); ++i)
        culler.allNpc.emplace_back(&b.Bot(Vector3(static_cast<float>(i % 20), 0, static_cast<float>(i / 20))).transform());
    cullerObject.SetActive(true);
    b.world.Step();
    for (auto _ : state) culler.CheckActivity();
    state.counters["bots"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_BotsCullerIdleCheck)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_BotsArcSearch(benchmark::State& state) {
    BotsBench b;
    b.Services(Vector3(0, 0, -50));
    // 20 bots ahead within 10 m, the others beyond; a few walls in between.
    for (int i = 0; i < 20; ++i)
        b.Bot(Vector3(static_cast<float>(i % 5) * 1.5f - 3, 0, 3 + static_cast<float>(i / 5) * 1.5f));
    for (int i = 20; i < state.range(0); ++i)
        b.Bot(Vector3(static_cast<float>(i % 15) * 3 - 21, 0, 15 + static_cast<float>(i / 15) * 3));
    b.Wall(Vector3(-2, 1, 5), Vector3(2, 2, 0.2f));
    b.Wall(Vector3(2, 1, 6), Vector3(1, 2, 0.2f));
    b.world.Step();
    GameObject& searcher = GameObject::Create("Missile");
    searcher.transform().SetPosition(Vector3(0, 1, 0));
    const Vector3 from = searcher.transform().position();
    int hits = 0;
    for (auto _ : state) {
        const Ref<PatrollingBot> target = b.manager->GetNearestAliveEnemy(nullptr, from, &searcher.transform(), 60, 10);
        hits += target ? 1 : 0;
    }
    state.counters["bots"] = static_cast<double>(state.range(0));
    state.counters["found"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BotsArcSearch)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_BotsLightning(benchmark::State& state) {
    BotsBench b;
    b.Services(Vector3(0, 0, 0));
    for (int i = 0; i < state.range(0); ++i) {
        // 20 in front of the hero within 12 m, the rest farther or behind.
        const bool near = i < 20;
        GameObject& go = GameObject::Create("Prop");
        go.transform().SetPosition(near ? Vector3(static_cast<float>(i % 5) - 2, 1, 4 + static_cast<float>(i / 5) * 2)
                                        : Vector3(static_cast<float>(i % 20) * 2 - 20, 1,
                                                  (i % 2 ? -1.0f : 1.0f) * (20 + static_cast<float>(i / 20) * 2)));
        b.manager->RegisterHittable(&go.AddComponent<TestHittable>());
    }
    b.Wall(Vector3(1, 1, 7), Vector3(1, 2, 0.2f));
    GameObject& muzzle = GameObject::Create("Muzzle", &b.hero->transform());
    muzzle.transform().SetLocalPosition(Vector3(0.3f, 1, 0.5f));
    b.world.Step();
    const std::vector<Ref<IHittable>> chain;
    int hits = 0;
    for (auto _ : state) hits += b.manager->GetNearestToMuzzleLightingTarget(nullptr, 12, chain, &muzzle.transform()) ? 1 : 0;
    state.counters["hittables"] = static_cast<double>(state.range(0));
    state.counters["found"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BotsLightning)->Arg(300)->Unit(benchmark::kMicrosecond);

// N status canvases around the hero at 4 to 28 m (some opaque, some faded,
// some with their bars hidden), settled; each frame their owners set the
// health as bots do. Without the toolkit the canvases build no draw lists:
// what is left is the canvases' own per-frame rules.
void CanvasesFrame(benchmark::State& state, bool toolkit) {
    BotsBench b;
    b.Services(Vector3(0, 0, 0));
    GameObject& cam = GameObject::Create("Camera", &b.hero->transform());
    cam.SetTag("MainCamera");
    cam.transform().SetLocalPosition(Vector3(0, 1.7f, 0));
    cam.AddComponent<Camera>();
    const PrefabTemplate<BotCanvas> tmpl(AssetDatabase::Load<Prefab>("prefabs/bots/BotCanvas.json"));
    std::vector<BotCanvas*> canvases;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        const float angle = static_cast<float>(i) * 2.399963f;
        const float distance = 4 + static_cast<float>(i % 25);
        GameObject* go = Instantiate(tmpl.prefab());
        go->transform().SetPosition(Vector3(std::cos(angle) * distance, 2.2f, std::sin(angle) * distance));
        if (!toolkit) go->GetComponent<Canvas>()->SetEnabled(false);
        BotCanvas* canvas = go->GetComponent<BotCanvas>();
        canvas->SetHealthValues(static_cast<float>(i % 10 + 1), 10);
        canvases.push_back(canvas);
    }
    for (int i = 0; i < 200; ++i) b.world.Step();  // faded in and settled
    for (auto _ : state) {
        for (BotCanvas* c : canvases) c->SetHealthValues(5, 10);  // the owners' per-frame call
        b.world.Step();
    }
    state.counters["canvases"] = n;
}

void BM_BotCanvasesFrame(benchmark::State& state) { CanvasesFrame(state, false); }
BENCHMARK(BM_BotCanvasesFrame)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_BotCanvasesFrameWithToolkit(benchmark::State& state) { CanvasesFrame(state, true); }
BENCHMARK(BM_BotCanvasesFrameWithToolkit)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_BotProjectilesStep(benchmark::State& state) {
    BotsBench b;
    b.Services(Vector3(0, 0, -40));  // the hero out of the way
    GameObject& ground = GameObject::Create("Ground");
    ground.transform().SetPosition(Vector3(0, -0.5f, 0));
    ground.AddComponent<BoxCollider>().SetSize(Vector3(200, 1, 200));
    const PrefabTemplate<BotProjectile> bullet(AssetDatabase::Load<Prefab>("prefabs/bots/BotBullet.json"));
    const int n = static_cast<int>(state.range(0));
    std::vector<BotProjectile*> flying;
    // Gun bots around the hero's spot firing at it from 8 to 17 m; each shot
    // that arrives is fired again (outside the timing), so 100 stay in flight.
    auto launch = [&](int i) {
        BotProjectile* p = PoolSystem::GetInstance(bullet);
        const float angle = static_cast<float>(i) * 2.399963f;
        const float range = 8 + static_cast<float>(i % 10);
        const Vector3 target(0, 1.2f, 0);
        const Vector3 start = target + Vector3(std::cos(angle) * range, 0.3f, std::sin(angle) * range);
        p->Init(target, start, b.game, nullptr, nullptr, 1);
        return p;
    };
    for (int i = 0; i < n; ++i) flying.push_back(launch(i));
    b.world.Step();
    int relaunched = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < n; ++i)
            if (!flying[static_cast<std::size_t>(i)]->IsArmed()) {
                flying[static_cast<std::size_t>(i)] = launch(i);
                ++relaunched;
            }
        state.ResumeTiming();
        b.world.Step();
    }
    state.counters["projectiles"] = n;
    state.counters["relaunched_per_step"] = static_cast<double>(relaunched) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BotProjectilesStep)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_RagdollStandUpTest(benchmark::State& state) {
    BotsBench b;
    GameObject& ground = GameObject::Create("Ground");
    ground.transform().SetPosition(Vector3(0, -0.5f, 0));
    ground.AddComponent<BoxCollider>().SetSize(Vector3(50, 1, 50));
    for (int i = 0; i < 20; ++i) b.Wall(Vector3(static_cast<float>(i % 5) * 4 - 8, 1.5f, static_cast<float>(i / 5) * 4 - 8),
                                        Vector3(1, 3, 1));
    GameObject* body = Instantiate(std::string_view("prefabs/bots/BotRagdoll.json"));
    body->transform().SetPosition(Vector3(2, 0, 2));
    RagDoll* ragdoll = body->GetComponent<RagDoll>();
    for (int i = 0; i < 100; ++i) b.world.Step();  // fallen and lying
    bool room = false;
    for (auto _ : state) room = ragdoll->IsHaveSpaceForStandUp();
    state.counters["room"] = room ? 1 : 0;
}
BENCHMARK(BM_RagdollStandUpTest)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sky

BENCHMARK_MAIN();
