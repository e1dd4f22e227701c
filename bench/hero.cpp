// The hero's costs, on the shipped hero prefab in a level of 36 static 10 m
// blocks and 300 dynamic 1 m boxes (settled), one 20 ms step a frame:
//
// BM_HeroFrame steps two such levels in lock step, each frame timed on its
// own, one with the hero and the input hub, the other without: the hero
// walks on the forward key, turns on a mouse delta every frame and holds a
// blink cast (its marker ray every frame; endless mana, so it never ends).
// added_us is the median frame with the hero less the median frame without.
//
// BM_KickStrike is one kick strike in front of 40 telekinetic crates, of
// which the 32-hit buffer sees 32.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/GameApp.h"
#include "bench/BenchStore.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/math/SeededRandom.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "framework/InputManager.h"
#include "framework/SystemsManager.h"
#include "hero/PlayerController.h"
#include "hero/SimpleTelekineticObject.h"

namespace sky {
namespace {

namespace fs = std::filesystem;
using bench::BenchStore;
using Clock = std::chrono::steady_clock;

constexpr float kDt = 0.02f;
constexpr int kGroundLayer = 8;
constexpr int kObstaclesLayer = 13;


struct Assets {
    Assets() : previous(AssetDatabase::root()) {
        const fs::path root = fs::path(SKYCASTER_SOURCE_DIR) / "assets";
        AssetDatabase::SetRoot(root);
        InputSystem::SetDefaultAxesFile(root / "input/axes.json");
        PhysicsLayers::Global().LoadFile((root / "physics/layers.json").string());
    }
    ~Assets() {
        AssetDatabase::UnloadAll();
        AssetDatabase::SetRoot(previous);
    }
    fs::path previous;
};

GameObject& Box(const Vector3& center, const Vector3& size, int layer) {
    GameObject& go = GameObject::Create("Block");
    go.SetLayer(layer);
    go.transform().SetPosition(center);
    go.AddComponent<BoxCollider>().SetSize(size);
    return go;
}

// The ground, 36 blocks on a 30 m grid and 300 boxes dropped and settled.
void BuildLevel(World& world) {
    world.SetFrameDelta(kDt);
    world.CreateScene("Level");
    Box(Vector3(0, -0.5f, 0), Vector3(200, 1, 200), kGroundLayer);
    for (int i = 0; i < 6; ++i)
        for (int k = 0; k < 6; ++k)
            Box(Vector3(-75.0f + 30.0f * i, 5, -75.0f + 30.0f * k), Vector3(10, 10, 10), kGroundLayer);
    SeededRandom rng(7);
    for (int i = 0; i < 300; ++i) {
        GameObject& box = Box(Vector3(static_cast<float>(rng.NextDouble()) * 180 - 90, 2 + static_cast<float>(i % 10),
                                      static_cast<float>(rng.NextDouble()) * 180 - 90),
                              Vector3(1, 1, 1), 0);
        box.AddComponent<Rigidbody>();
    }
    for (int i = 0; i < 250; ++i) world.Step();
}

double Median(std::vector<double>& v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// The hero from the shipped prefab on a street between the blocks, started
// and respawned as a level start does.
PlayerController* SpawnHero(World& world, const Vector3& at) {
    GameObject::Create("Input").AddComponent<InputManager>();
    GameObject::Create("SystemsManager").AddComponent<SystemsManager>();
    GameObject* root = Instantiate("prefabs/hero/Hero.json", at, Quaternion::identity());
    PlayerController* hero = root ? root->GetComponentInChildren<PlayerController>() : nullptr;
    if (!hero) return nullptr;
    world.Step();
    hero->Respawn(false);
    world.Step();
    return hero;
}

void BM_HeroFrame(benchmark::State& state) {
    BenchStore store;
    RegisterAllTypes();
    Assets assets;
    SystemsManager::ResetRegistry();
    {
        World without;
        BuildLevel(without);
        World with;
        BuildLevel(with);
        PlayerController* hero = SpawnHero(with, Vector3(-47, 0, -60));
        if (!hero) {
            state.SkipWithError("no hero from the prefab");
            return;
        }
        hero->GiveNewArm(MagicSchool::Blink);
        hero->EquipArm(MagicSchool::Blink);
        hero->ApplyTemporaryBonus(TemporaryBonusType::EndlessMana);
        hero->GetTransform()->SetLocalRotation(Quaternion::Euler(15, 0, 0));
        hero->StartMagicCasting();
        InputState& keys = with.System<InputSystem>().state();
        keys.PressKey(KeyCode::W);
        auto frame = [&] {
            keys.MoveMouseBy(Vector2(-10, 0));  // the fastest turn: a 13 m circle between four blocks
            with.Step();
        };
        for (int i = 0; i < 50; ++i) {
            frame();
            without.Step();
        }
        auto us = [](Clock::time_point a, Clock::time_point b) {
            return std::chrono::duration<double, std::micro>(b - a).count();
        };
        std::vector<double> withTimes, withoutTimes;
        for (auto _ : state) {
            const auto t0 = Clock::now();
            frame();
            const auto t1 = Clock::now();
            without.Step();
            const auto t2 = Clock::now();
            state.SetIterationTime(us(t0, t1) * 1e-6);
            withTimes.push_back(us(t0, t1));
            withoutTimes.push_back(us(t1, t2));
        }
        const double w = Median(withTimes), wo = Median(withoutTimes);
        state.counters["hero_us"] = w;
        state.counters["base_us"] = wo;
        state.counters["added_us"] = w - wo;
        state.counters["speed"] = hero->GetSpeed();
        state.counters["casting"] = hero->IsCastingSpell() ? 1 : 0;
        state.counters["running"] = hero->GetPlayerState() == PlayerState::Running ? 1 : 0;
        // Still on the streets, on its circle round the crossing at (-60, -60).
        const Vector3 at = hero->GetTransform()->position();
        state.counters["from_crossing_m"] = Vector3::Distance(Vector3(at.x, 0, at.z), Vector3(-60, 0, -60));
        state.counters["height_m"] = at.y;
    }
    SystemsManager::ResetRegistry();
}
BENCHMARK(BM_HeroFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_KickStrike(benchmark::State& state) {
    BenchStore store;
    RegisterAllTypes();
    Assets assets;
    SystemsManager::ResetRegistry();
    {
        World world;
        world.SetFrameDelta(kDt);
        world.CreateScene("Level");
        Box(Vector3(0, -0.5f, 0), Vector3(50, 1, 50), kGroundLayer);
        PlayerController* hero = SpawnHero(world, Vector3::zero());
        if (!hero) {
            state.SkipWithError("no hero from the prefab");
            return;
        }
        for (int i = 0; i < 40; ++i) {
            GameObject& crate = Box(Vector3(static_cast<float>(i % 5) * 0.35f - 0.7f, 1,
                                            1.5f + static_cast<float>(i / 5) * 0.4f),
                                    Vector3(0.3f, 0.3f, 0.3f), kObstaclesLayer);
            crate.AddComponent<Rigidbody>().SetIsKinematic(true);
            crate.AddComponent<SimpleTelekineticObject>().telekinesisResistance = 1e9f;
        }
        world.Step();
        for (auto _ : state) hero->Kick();
    }
    SystemsManager::ResetRegistry();
}
BENCHMARK(BM_KickStrike)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sky

BENCHMARK_MAIN();
