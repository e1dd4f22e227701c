// Loot costs: a table throw from a warm pool, and a frame with a hundred
// pickups flying to the hero. The shipped coin pickup, a ground box, the
// drop service and the test game controller (no hub, no sound).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "bench/BenchWorld.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "flow/DropInfo.h"
#include "flow/DropManager.h"
#include "flow/LootObject.h"
#include "framework/PoolSystem.h"
#include "framework/SystemsManager.h"
#include "hero/PlayerController.h"
#include "tests/support/FakeGameController.h"

namespace sky {
namespace {

namespace fs = std::filesystem;

// The services and a hero on a ground box, in a world of its own.
struct LootBench : bench::BenchWorld {
    LootBench() : BenchWorld(1.0f / 60.0f) {
        PoolAndGround(100);

        game = &GameObject::Create("Game").AddComponent<test::FakeGameController>();
        GameObject& dropsGo = GameObject::Create("Drops");
        dropsGo.SetActive(false);
        drops = &dropsGo.AddComponent<DropManager>();
        WorldLootInfo coins;
        coins.dropType = DropType::SoftCurrency;
        coins.lootObjectPrefab = PrefabTemplate<LootObject>(AssetDatabase::Load<Prefab>("prefabs/loot/Coin.json"));
        drops->worldLootInfos.push_back(coins);
        drops->groundMask = LayerMask(LayerMask::GetMask("Ground"));
        dropsGo.SetActive(true);
        hero = &HeroObject().AddComponent<PlayerController>();
        game->hero = Ref<PlayerController>(hero);
        Services();
        world->Step();
    }

    test::FakeGameController* game = nullptr;
    DropManager* drops = nullptr;
    PlayerController* hero = nullptr;
};

// One table throw of 20 coins: each taken parked from the pool, scattered,
// its landing found by a ray down to the ground, tracked and launched.
// Between throws (untimed) the level's loot goes back to the pool.
void BM_TableThrow20FromWarmPool(benchmark::State& state) {
    LootBench b;
    DropInfo table;
    table.possibleDrop.push_back({DropType::SoftCurrency, 1.0f, 20, 20});
    b.drops->SpawnLootOnPoint(&table, {0, 2, 0}, 0);
    b.drops->DeleteAllSpawnedLoot();
    std::size_t thrown = 0;
    for (auto _ : state) {
        const auto result = b.drops->SpawnLootOnPoint(&table, {0, 2, 0}, 0);
        thrown = result.size();
        state.PauseTiming();
        b.drops->DeleteAllSpawnedLoot();
        state.ResumeTiming();
    }
    state.counters["pickups"] = static_cast<double>(thrown);
    state.counters["parked"] = static_cast<double>(PoolSystem::Instance()->ParkedCount());
}
BENCHMARK(BM_TableThrow20FromWarmPool)->Unit(benchmark::kMicrosecond);

// One frame (the whole world step) while 100 pickups home in on a moving
// hero; their flights are made long enough to last the whole run.
void BM_HundredPickupsFlyingToTheHero(benchmark::State& state) {
    LootBench b;
    std::vector<LootObject*> flying;
    for (int i = 0; i < 100; ++i) {
        LootObject* loot = PoolSystem::GetInstanceAtPosition(
            b.drops->GetWorldLootInfo(DropType::SoftCurrency).lootObjectPrefab,
            Vector3(static_cast<float>(i % 10) * 2.0f - 10.0f, 0.5f, static_cast<float>(i / 10) * 2.0f + 5.0f));
        loot->flyTime = 1.0e6f;
        flying.push_back(loot);
    }
    b.world->Step();
    for (LootObject* loot : flying) loot->FlyToPlayer();
    float x = 0.0f;
    for (auto _ : state) {
        x += 0.01f;
        b.hero->transform().SetPosition({x, 0, 0});
        b.world->Step();
    }
    int stillFlying = 0;
    for (LootObject* loot : flying) stillFlying += loot->IsGathering() ? 1 : 0;
    state.counters["flying"] = stillFlying;
}
BENCHMARK(BM_HundredPickupsFlyingToTheHero)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sky

BENCHMARK_MAIN();
