// The bots-only city frame: the demo city's street grid (36 blocks of 10 m on
// a 16 m pitch over a 100 m ground, on one navigation surface), 300 dynamic
// boxes resting on the roofs, 2,000 components with a per-frame hook, a test
// hero walking a fixed loop of streets at 4 m/s, and N bots from the real
// prefabs (40 % fists, 30 % guns, 20 % civilians, 10 % robots), each on the
// crowd with two patrol points 12 m apart on its street, aggro helpers,
// canvases and bars, all listed by one spawner and one culler whose reach
// keeps them on. Headless, one 20 ms physics step a frame.
//
// BotsCityFrame/N reports counters bots and on_mesh (agents on the mesh at
// the end), frame_us (the mean frame) and per_bot_us ((frame(N) -
// frame(0)) / N, frame(0) measured first in the same run).
// BotsCityBurningFrame/500 is the same city with 50 of the bots burning in
// a packed group, each tick alerting its neighbours.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "bots/BotsActiveController.h"
#include "bots/EnemiesManager.h"
#include "bots/PatrollingBot.h"
#include "bots/PatrollingBotSpawner.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/SystemsManager.h"
#include "hero/DebuffInfo.h"
#include "tests/support/FakeGameController.h"
#include "tests/support/TestPlayerController.h"

namespace sky {
namespace {

using namespace sky::test;

constexpr float kDt = 0.02f;
constexpr int kWarmUpFrames = 120;
// Every case measures the same stretch of game time (10 s: the bots' first
// switch from standing to patrolling and most of a patrol leg), so per-bot
// figures of different N compare like with like.
constexpr int kMeasuredFrames = 500;
constexpr int kBoxes = 300;
constexpr int kTickers = 2000;
constexpr float kHeroSpeed = 4.0f;

class Ticker : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<Ticker>& t) { t.Base<MonoBehaviour>(); }
    int ticks = 0;

protected:
    void Update() override { ++ticks; }
};

// The hero walks the square of streets x, z in {-16, 16}.
class LoopWalker : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<LoopWalker>& t) { t.Base<MonoBehaviour>(); }
    float along = 0.0f;

protected:
    void Update() override {
        along += kHeroSpeed * kDt;
        const float side = 32.0f;
        float s = std::fmod(along, 4 * side);
        Vector3 at;
        if (s < side) at = Vector3(-16 + s, 0, -16);
        else if ((s -= side) < side) at = Vector3(16, 0, -16 + s);
        else if ((s -= side) < side) at = Vector3(16 - s, 0, 16);
        else at = Vector3(-16, 0, 16 - (s - side));
        transform().SetPosition(at);
    }
};

class BotsCity {
public:
    BotsCity() {
        RegisterAllTypes();
        TypeRegistry& r = TypeRegistry::Global();
        r.Register<FakeGameController>("Bench.FakeGameController");
        r.Register<TestPlayerController>("Bench.TestPlayerController");
        r.Register<Ticker>("Bench.Ticker");
        r.Register<LoopWalker>("Bench.LoopWalker");
        PhysicsLayers::Global().LoadFile(SKYCASTER_SOURCE_DIR "/assets/physics/layers.json");
        PlayerPrefs::OpenInMemory();
        SystemsManager::ResetRegistry();
        AssetDatabase::SetRoot(std::filesystem::path(SKYCASTER_SOURCE_DIR) / "assets");
        Random::InitState(7);
        world.SetFrameDelta(kDt);
        world.CreateScene("City");
        game = &GameObject::Create("Game").AddComponent<FakeGameController>();
        manager = &GameObject::Create("Enemies").AddComponent<EnemiesManager>();
        GameObject& heroObject = GameObject::Create("Hero");
        heroObject.SetTag("Player");
        heroObject.SetLayer(LayerMask::NameToLayer("Player"));
        heroObject.transform().SetPosition(Vector3(-16, 0, -16));
        heroObject.AddComponent<CharacterController>();
        hero = &heroObject.AddComponent<TestPlayerController>();
        heroObject.AddComponent<LoopWalker>();
        game->hero = Ref<PlayerController>(hero);
        GameObject::Create("SystemsManager").AddComponent<SystemsManager>();
        Streets();
        for (int i = 0; i < kTickers; ++i) GameObject::Create("Ticker").AddComponent<Ticker>();
        GameObject& level = GameObject::Create("Bots");
        spawner = &level.AddComponent<PatrollingBotSpawner>();
        culler = &GameObject::Create("Culler").AddComponent<BotsActiveController>();
        culler->distanceNpcActivation = 1000;
        world.Step();
    }
    ~BotsCity() {
        SystemsManager::ResetRegistry();
        PlayerPrefs::Close();
    }

    void Streets() {
        GameObject& city = GameObject::Create("City");
        city.AddComponent<NavMeshSurface>();
        GameObject& ground = GameObject::Create("Ground", &city.transform());
        ground.SetLayer(LayerMask::NameToLayer("Ground"));
        ground.SetTag("Floor");
        ground.transform().SetPosition(Vector3(0, -0.5f, 0));
        ground.AddComponent<BoxCollider>().SetSize(Vector3(100, 1, 100));
        int box = 0;
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 6; ++j) {
                const float h = 6.0f + static_cast<float>((i * 5 + j * 3) % 6);
                const Vector3 at(-40.0f + 16.0f * static_cast<float>(i), h / 2, -40.0f + 16.0f * static_cast<float>(j));
                GameObject& block = GameObject::Create("Block", &city.transform());
                block.SetLayer(LayerMask::NameToLayer("Wall"));
                block.transform().SetPosition(at);
                block.AddComponent<BoxCollider>().SetSize(Vector3(10, h, 10));
                GameObject& floor = GameObject::Create("FloorShape", &block.transform());
                floor.SetLayer(LayerMask::NameToLayer("Floor"));
                floor.AddComponent<BoxCollider>().SetSize(Vector3(10, h, 10));
                // Boxes resting on the roof, out of the streets.
                for (int k = 0; k < 9 && box < kBoxes; ++k, ++box) {
                    GameObject& crate = GameObject::Create("Box");
                    crate.transform().SetPosition(at + Vector3(static_cast<float>(k % 3) * 2.5f - 2.5f, h / 2 + 0.6f,
                                                               static_cast<float>(k / 3) * 2.5f - 2.5f));
                    crate.AddComponent<BoxCollider>().SetSize(Vector3(1, 1, 1));
                    crate.AddComponent<Rigidbody>().SetMass(1);
                }
            }
    }

    // Bot k of the mix, on street k % 5 (alternately along x and z), with two points 12 m apart.
    PatrollingBot& AddBot(int k, const Vector3& at, const std::vector<Vector3>& points, float health) {
        static const char* const kinds[10] = {"MeleeBot", "MeleeBot", "MeleeBot", "MeleeBot", "GunBot",
                                              "GunBot", "GunBot", "CivilianBot", "CivilianBot", "RobotBot"};
        GameObject* go = Instantiate(std::string_view(std::string("prefabs/bots/") + kinds[k % 10] + ".json"));
        go->SetActive(false);
        go->transform().SetParent(&spawner->transform());
        go->transform().SetPosition(at);
        PatrollingBot& bot = *go->GetComponent<PatrollingBot>();
        if (health > 0) bot.health = health;
        BotInfo info;
        info.patrollingBot = Ref<PatrollingBot>(&bot);
        for (const Vector3& p : points) {
            GameObject& point = GameObject::Create("Point", &spawner->transform());
            point.transform().SetPosition(p);
            info.patrolPoints.emplace_back(&point.transform());
        }
        spawner->patrolPoints.push_back(info);
        culler->allNpc.emplace_back(&go->transform());
        go->SetActive(true);
        bots.push_back(&bot);
        return bot;
    }

    void StreetBots(int n) {
        const float streets[5] = {-32, -16, 0, 16, 32};
        for (int k = 0; k < n; ++k) {
            const float line = streets[k % 5];
            const float from = -44.0f + static_cast<float>((k * 7) % 76);
            const bool alongZ = (k / 5) % 2 == 0;
            auto at = [&](float s) { return alongZ ? Vector3(line, 0, s) : Vector3(s, 0, line); };
            AddBot(k, at(from + 2), {at(from), at(from + 12)}, 0);
        }
    }

    int OnMesh() const {
        int n = 0;
        for (const PatrollingBot* bot : bots)
            if (const NavMeshAgent* agent = bot->navAgent.Get(); agent && agent->isOnNavMesh()) ++n;
        return n;
    }

    World world;
    FakeGameController* game = nullptr;
    EnemiesManager* manager = nullptr;
    TestPlayerController* hero = nullptr;
    PatrollingBotSpawner* spawner = nullptr;
    BotsActiveController* culler = nullptr;
    std::vector<PatrollingBot*> bots;
};

double emptyFrameUs = -1;

void Measure(benchmark::State& state, BotsCity& city, int n) {
    for (int i = 0; i < kWarmUpFrames; ++i) city.world.Step();
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        city.world.Step();
        total += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    }
    const double frame = total / static_cast<double>(state.iterations());
    if (n == 0) emptyFrameUs = frame;
    state.counters["bots"] = n;
    state.counters["on_mesh"] = city.OnMesh();
    state.counters["frame_us"] = frame;
    if (n > 0 && emptyFrameUs >= 0) state.counters["per_bot_us"] = (frame - emptyFrameUs) / n;
}

void BotsCityFrame(benchmark::State& state) {
    BotsCity city;
    const int n = static_cast<int>(state.range(0));
    city.StreetBots(n);
    Measure(state, city, n);
}
BENCHMARK(BotsCityFrame)->Arg(0)->Arg(50)->Arg(200)->Arg(500)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);

void BotsCityBurningFrame(benchmark::State& state) {
    BotsCity city;
    const int n = static_cast<int>(state.range(0));
    const int burning = 50;
    city.StreetBots(n - burning);
    // A packed group on the central crossing, burning for the whole run.
    DebuffInfo fire;
    fire.SetName("Burn");
    fire.debuffSchool = MagicSchool::Fire;
    fire.damagePerSecond = 1;
    fire.duration = 1e9f;
    for (int k = 0; k < burning; ++k) {
        const Vector3 at(-2.5f + static_cast<float>(k % 7) * 0.8f, 0, -2.5f + static_cast<float>(k / 7) * 0.8f);
        city.AddBot(k, at, {at + Vector3(0, 0, -6), at + Vector3(0, 0, 6)}, 1e9f);
    }
    city.world.Step();
    for (std::size_t i = city.bots.size() - burning; i < city.bots.size(); ++i) city.bots[i]->ApplyDebuff(&fire);
    Measure(state, city, n);
}
BENCHMARK(BotsCityBurningFrame)->Arg(500)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sky

BENCHMARK_MAIN();
