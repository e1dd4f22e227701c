#pragma once
// The flow world (FlowWorldTestSupport.h) for the drop service and the
// pickups: recording fakes of the game controller, the hub, the sound
// service and the entity registry, the real analytics, a ground box on
// "Ground", the real drop service with a catalogue of the fixture pickups
// (tests/flow/fixtures/prefabs/loot). The ad service is the real one over
// the scripted mediation SDK when a test asks for it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "flow/DropManager.h"
#include "flow/LootObject.h"
#include "framework/PoolSystem.h"
#include "framework/SystemsManager.h"
#include "sdk/ads/AdMediation.h"
#include "sdk/haptics/Haptics.h"
#include "services/AdsManager.h"
#include "services/AdsSettings.h"
#include "services/AnalyticsManager.h"
#include "tests/flow/FlowWorldTestSupport.h"
#include "tests/support/FakeGameController.h"
#include "tests/support/FakeGameUIController.h"
#include "tests/support/FakeLevelEntitiesManager.h"
#include "tests/support/FakeSoundManager.h"
#include "tests/support/TestPlayerController.h"

namespace sky::test {

class LootTest : public FlowWorldTest {
protected:
    static constexpr float kFrame = 0.05f;

    LootTest() : FlowWorldTest(kFrame) {}

    void TearDown() override {
        FlowWorldTest::TearDown();
        adsSettings.reset();
    }

    static WorldLootInfo Entry(DropType type, const std::string& prefab, bool extra = false) {
        WorldLootInfo e;
        e.dropType = type;
        e.lootObjectPrefab = PrefabTemplate<LootObject>(AssetDatabase::Load<Prefab>("prefabs/loot/" + prefab + ".json"));
        e.extraAmountAvailable = extra;
        return e;
    }
    // Coins and wood may take extras, stars may not; two spell types.
    static std::vector<WorldLootInfo> Catalogue() {
        return {Entry(DropType::SoftCurrency, "Coin", true), Entry(DropType::Stars, "Star"),
                Entry(DropType::Wood, "Wood", true), Entry(DropType::FireSpell, "FireSpell"),
                Entry(DropType::BlinkSpell, "BlinkSpell")};
    }

    // The services, the drop service (configured before it awakes), then the
    // registry. `withAds`: the real ad service, started, over the scripted SDK.
    template <class Game = FakeGameController>
    void Boot(const std::function<void(DropManager&)>& configure = {}, bool withAds = false) {
        ads = nullptr;
        game = &Add<Game>("Game");
        ui = &Add<FakeGameUIController>("UI");
        sound = &Add<FakeSoundManager>("Sound");
        entities = &Add<FakeLevelEntitiesManager>("Entities");
        analytics = &Add<AnalyticsManager>("Analytics");
        if (withAds) {
            AdMediation& sdk = world->System<AdMediation>();
            sdk.SetPresentation(AdPresentation::Scripted);
            adsSettings = std::make_unique<AdsSettings>();
            adsSettings->applovinKey = std::string(86, 'k');
            adsSettings->interstitialApplovinId = "00000000000000aa";
            adsSettings->rewardedApplovinId = "00000000000000bb";
            adsSettings->bannerApplovinId = "00000000000000cc";
            GameObject& go = GameObject::Create("Ads");
            go.SetActive(false);
            ads = &go.AddComponent<AdsManager>();
            ads->settings = Ref<AdsSettings>(adsSettings.get());
            go.SetActive(true);
        }
        GameObject& go = GameObject::Create("Drops");
        go.SetActive(false);
        drops = &go.AddComponent<DropManager>();
        drops->worldLootInfos = Catalogue();
        drops->groundMask = LayerMask(LayerMask::GetMask("Ground"));
        if (configure) configure(*drops);
        go.SetActive(true);
        Add<SystemsManager>("SystemsManager");
        if (ads) {
            ads->InitializationAds();
            world->StepFrames(2);
        }
    }

    // A floor on "Ground" whose top is at y = 0.
    void Ground() {
        GameObject& go = GameObject::Create("Ground");
        go.SetLayer(LayerMask::NameToLayer("Ground"));
        go.transform().SetPosition({0, -0.5f, 0});
        go.AddComponent<BoxCollider>().SetSize({60, 1, 60});
    }

    // A hero tagged "Player" on its layer with a trigger capsule, known to
    // the game controller.
    TestPlayerController& Hero(const Vector3& at = {20, 0, 20}) {
        GameObject& go = GameObject::Create("Hero");
        go.SetTag("Player");
        go.SetLayer(LayerMask::NameToLayer("Player"));
        go.transform().SetPosition(at);
        go.AddComponent<Rigidbody>().SetIsKinematic(true);
        CapsuleCollider& capsule = go.AddComponent<CapsuleCollider>();
        capsule.SetIsTrigger(true);
        capsule.SetHeight(2.0f);
        capsule.SetRadius(0.5f);
        capsule.SetCenter({0, 1, 0});
        hero = &go.AddComponent<TestPlayerController>();
        game->hero = Ref<PlayerController>(hero);
        return *hero;
    }

    // A pickup placed in the level: a trigger sphere on "Loot" and a T,
    // configured before it wakes.
    template <class T>
    T& Placed(const std::string& name, DropType type, const Vector3& at, const std::function<void(T&)>& configure = {}) {
        GameObject& go = GameObject::Create(name);
        go.SetActive(false);
        go.SetLayer(LayerMask::NameToLayer("Loot"));
        go.transform().SetPosition(at);
        SphereCollider& sphere = go.AddComponent<SphereCollider>();
        sphere.SetIsTrigger(true);
        sphere.SetRadius(0.5f);
        T& loot = go.AddComponent<T>();
        loot.lootType = type;
        if (configure) configure(loot);
        go.SetActive(true);
        return loot;
    }

    static std::string StoredDropState() { return PlayerPrefs::GetString(DropManager::DropStatePrefsKey, ""); }

    FakeGameController* game = nullptr;
    FakeGameUIController* ui = nullptr;
    FakeSoundManager* sound = nullptr;
    FakeLevelEntitiesManager* entities = nullptr;
    AnalyticsManager* analytics = nullptr;
    AdsManager* ads = nullptr;
    DropManager* drops = nullptr;
    TestPlayerController* hero = nullptr;

private:
    std::unique_ptr<AdsSettings> adsSettings;
};

}  // namespace sky::test
