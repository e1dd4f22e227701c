// Loot end to end, headless on the shipped scenes: "LoadingScene" loads the
// hub, an elite bot's table is thrown on open ground, the pickups land, the
// hero (given a trigger capsule) walks through them and the coins and stars
// reach the stored record; then a level load sends every tracked pickup
// back before the pools reset, so none crosses into the next level.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <map>
#include <vector>

#include "app/GameApp.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/core/WorldFind.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Random.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/JsonRecord.h"
#include "engine/storage/PlayerPrefs.h"
#include "flow/DropInfo.h"
#include "flow/DropManager.h"
#include "flow/GameController.h"
#include "flow/LootObject.h"
#include "framework/PoolSystem.h"
#include "framework/SystemsManager.h"
#include "hero/PlayerController.h"
#include "services/ConsentStatus.h"
#include "tests/app/ShippedAssetsTestSupport.h"
#include "tests/app/AppTestSupport.h"

namespace sky {
namespace {

class LootScenarioTest : public test::ShippedAssetsTest {
protected:
    void SetUp() override {
        ShippedAssetsTest::SetUp();
        Random::InitState(3);
    }
};

bool LevelUp(GameController* game) { return game && game->GetCurrentLevelName() == "Hub_Scene_New" && !game->IsLevelLoadingStarted(); }

TEST_F(LootScenarioTest, ABotsLootIsWalkedThroughIntoTheStoredRecordAndNeverCrossesALevelLoad) {
    StorePastTheStartScene();
    World world;
    world.SetFrameDelta(1.0f / 60.0f);
    ASSERT_NE(world.System<SceneManager>().LoadScene("LoadingScene"), nullptr);
    GameController* game = nullptr;
    for (int i = 0; i < 1200 && !LevelUp(game); ++i) {
        world.Step();
        game = world.FindObjectOfType<GameController>();
    }
    ASSERT_TRUE(LevelUp(game));
    DropManager* drops = world.FindObjectOfType<DropManager>();
    ASSERT_NE(drops, nullptr);
    PlayerController* hero = game->GetPlayerController().Get();
    ASSERT_NE(hero, nullptr);
    ASSERT_EQ(hero->gameObject().tag(), "Player");
    hero->gameObject().AddComponent<Rigidbody>().SetIsKinematic(true);
    CapsuleCollider& capsule = hero->gameObject().AddComponent<CapsuleCollider>();
    capsule.SetIsTrigger(true);
    capsule.SetHeight(1.8f);
    capsule.SetRadius(0.4f);

    // Open ground away from the hub's own pickups; thrown until a star came.
    const DropInfo* table = AssetDatabase::Load<DropInfo>("data/drops/EliteBot.json").Get();
    ASSERT_NE(table, nullptr);
    const Vector3 point{-20, 1, 10};
    std::vector<Ref<LootObject>> thrown;
    std::map<DropType, int> expected;
    for (int i = 0; i < 10 && !expected.contains(DropType::Stars); ++i)
        for (const Ref<LootObject>& loot : drops->SpawnLootOnPoint(table, point, 0)) {
            thrown.push_back(loot);
            expected[loot->GetLootType()] += loot->amount;
        }
    ASSERT_TRUE(expected.contains(DropType::Stars));
    ASSERT_TRUE(expected.contains(DropType::SoftCurrency));
    world.StepSeconds(1.0f);
    for (const Ref<LootObject>& loot : thrown) {
        ASSERT_TRUE(loot->CanBeGathered()) << "landed";
        // Within the contact slop: a pickup may come to rest on a neighbour's edge.
        EXPECT_NEAR(loot->transform().position().y, 0.5f, 5e-3f) << "half a unit above the ground";
    }

    // The hero walks to each pickup in turn, a quarter metre a frame.
    for (const Ref<LootObject>& loot : thrown) {
        for (int i = 0; i < 400 && loot->gameObject().activeSelf() && !loot->IsGathering(); ++i) {
            Vector3 at = hero->transform().position();
            Vector3 to = loot->transform().position() - Vector3(0, 0.5f, 0);
            const Vector3 step = to - at;
            hero->transform().SetPosition(step.magnitude() < 0.25f ? to : at + step.normalized() * 0.25f);
            world.Step();
        }
    }
    world.StepSeconds(1.0f);
    for (const Ref<LootObject>& loot : thrown) EXPECT_FALSE(loot->gameObject().activeSelf()) << "every one collected";

    PlayerSaves stored;
    ASSERT_TRUE(FromJson(PlayerPrefs::GetString(GameController::PlayerSavesPrefsKey, ""), stored));
    EXPECT_EQ(stored.softCurrencyAmount, expected[DropType::SoftCurrency]);
    int stars = 0;
    for (const CollectedResourceInfo& r : stored.resourcesCollected)
        if (r.resourceType == DropType::Stars) stars = r.amount;
    EXPECT_EQ(stars, expected[DropType::Stars]);

    // Loot out in the level when the next level load starts.
    const auto second = drops->SpawnLootOnPoint(table, point, 0);
    ASSERT_FALSE(second.empty());
    game->LoadLevel("Hub_Scene_New", true);
    EXPECT_EQ(drops->TrackedCount(), 0u);
    for (const Ref<LootObject>& loot : second) {
        ASSERT_TRUE(loot);
        EXPECT_FALSE(loot->gameObject().activeSelf()) << "parked, for the pool reset to take";
    }
    for (int i = 0; i < 1200 && game->IsLevelLoadingStarted(); ++i) world.Step();
    ASSERT_TRUE(LevelUp(game));
    for (const Ref<LootObject>& loot : second) EXPECT_FALSE(loot) << "destroyed with the pools";
    // Only the coins' screen-edge pointers park themselves again, while their coins are in view.
    const PoolSystem* pool = PoolSystem::Instance();
    EXPECT_EQ(pool->ParkedCount() - pool->ParkedCount("ArrowPointer"), 0u);
}

// A stored "DropState" that does not parse: the run logs the key, keeps the
// text as "DropState.bak" and plays on.
class DropStateRunTest : public test::AppRunTest {};

TEST_F(DropStateRunTest, AnUnreadableDropStateIsKeptAsideAndTheRunGoesOn) {
    Store("PlayerConsent", 1);
    PlayerPrefs::Open(dir);
    PlayerPrefs::SetString("DropState", "{");
    PlayerPrefs::Close();
    AppOptions o;
    o.seconds = 10;
    ASSERT_EQ(Run(o), 0);
    EXPECT_EQ(PlayerPrefs::GetString("DropState.bak", ""), "{");
    std::ifstream in(dir / "skycaster.log");
    const std::string log((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(log.find("[error] DropManager: the stored \"DropState\" is unreadable"), std::string::npos) << log;
    PlayerSaves saves;
    ASSERT_TRUE(FromJson(PlayerPrefs::GetString("playerSaves", ""), saves));
    EXPECT_EQ(saves.sessionNumber, 2) << "the first level loaded and was set up";
}

}  // namespace
}  // namespace sky
