// Game flow costs: the central resource sink with its save.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/BenchStore.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/storage/JsonRecord.h"
#include "engine/storage/PlayerPrefs.h"
#include "flow/GameController.h"
#include "flow/RegisterFlowTypes.h"
#include "framework/PoolSystem.h"
#include "hero/PlayerController.h"
#include "hero/RegisterHeroTypes.h"

namespace sky {
namespace {

namespace fs = std::filesystem;

using bench::BenchStore;

// A record of 20 held resources, 9 bought upgrades and a few slots.
std::string GrownRecord() {
    PlayerSaves saves;
    const DropType held[] = {DropType::Stars, DropType::Wood, DropType::Stones, DropType::Coal, DropType::Iron};
    for (int i = 0; i < 20; ++i) {
        // The five building kinds of the game and fifteen a later build may add.
        const DropType type = i < 5 ? held[i] : static_cast<DropType>(1000 + i);
        saves.collectedDropTypes.push_back(type);
        saves.resourcesCollected.push_back({type, 10 + i});
    }
    const PlayerUpgrade upgrades[] = {PlayerUpgrade::MoveSpeed,   PlayerUpgrade::ManaRegen,    PlayerUpgrade::HpRegen,
                                      PlayerUpgrade::MaxHP,       PlayerUpgrade::FireMagic,    PlayerUpgrade::FrostMagic,
                                      PlayerUpgrade::PoisonMagic, PlayerUpgrade::ElectricityMagic,
                                      PlayerUpgrade::TelekinesisMagic};
    for (PlayerUpgrade u : upgrades) saves.playerUpgrades.push_back({u, 3});
    saves.collectedWaySlots = {0, 1, 2, 3};
    saves.softCurrencyAmount = 12345;
    saves.currentInventorySize = GameController::StartInventorySize;
    return ToJson(saves);
}

// AddResource(Stars, 1): quest report, the stars entry, the level count, the
// info text taken from the pool above the hero, and the save of the whole
// record (no hub, no quest service: their calls are skipped).
void BM_AddResourceStars(benchmark::State& state) {
    BenchStore store;
    RegisterFlowTypes(TypeRegistry::Global());
    RegisterHeroTypes(TypeRegistry::Global());
    const auto previousRoot = AssetDatabase::root();
    AssetDatabase::SetRoot(fs::path(SKYCASTER_SOURCE_DIR) / "assets");
    PlayerPrefs::SetString(GameController::PlayerSavesPrefsKey, GrownRecord());
    {
        World world;
        world.CreateScene("Level");
        GameObject::Create("Pool").AddComponent<PoolSystem>();
        GameObject& heroGo = GameObject::Create("Hero");
        PlayerController& hero = heroGo.AddComponent<PlayerController>();
        GameObject& canvas = GameObject::Create("PlayerCanvas");
        canvas.transform().SetParent(&heroGo.transform());
        hero.playerCanvas = Ref<Transform>(&canvas.transform());

        GameObject& gameGo = GameObject::Create("GameController");
        gameGo.SetActive(false);
        GameController& game = gameGo.AddComponent<GameController>();
        game.lootFloatingTextPrefab =
            PrefabTemplate<FloatingText>(AssetDatabase::Load<Prefab>("prefabs/ui/InfoText.json"));
        gameGo.SetActive(true);  // reads the record
        game.SetPlayerController(&hero);

        for (auto _ : state) {
            game.AddResource(DropType::Stars, 1);
            // The text goes back as its lifetime would send it.
            if (canvas.transform().childCount() > 0)
                if (auto* text = canvas.transform().GetChild(0)->gameObject().GetComponent<FloatingText>())
                    PoolSystem::ReturnToPool(text);
        }
        state.counters["resources"] = static_cast<double>(game.GetPlayerSaves().resourcesCollected.size());
    }
    AssetDatabase::UnloadAll();
    AssetDatabase::SetRoot(previousRoot);
}
BENCHMARK(BM_AddResourceStars)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sky

BENCHMARK_MAIN();
