// The demo city as a player meets it: "LoadingScene" brings up the services
// and the hub. The guard post's quest finds three guards it can count, the
// city holds every mechanic it advertises, every bot of its spawners patrols
// two distinct spots on the navigation mesh, and the block roofs hold a
// hero who lands on them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "bots/BotsActiveController.h"
#include "bots/PatrollingBot.h"
#include "bots/PatrollingBotSpawner.h"
#include "bots/MeleeWeaponTrigger.h"
#include "engine/core/EnumTable.h"
#include "engine/core/TypeInfo.h"
#include "flow/ActivatableContainer.h"
#include "flow/DropManager.h"
#include "flow/LootObject.h"
#include "world/PortalController.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/core/WorldFind.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/PlayerPrefs.h"
#include "flow/GameController.h"
#include "flow/QuestsManager.h"
#include "flow/TutorialManager.h"
#include "hero/PlayerController.h"
#include "tests/app/ShippedAssetsTestSupport.h"

namespace sky::test {
namespace {

class CityContentTest : public ShippedAssetsTest {
protected:
    void SetUp() override {
        ShippedAssetsTest::SetUp();
        StorePastTheStartScene();
        PlayerPrefs::SetInt(std::string(TutorialManager::LastTutorialPhasePrefsKey), 9999);
    }

    // The hub running under "LoadingScene", `settle` seconds after it arrived.
    void StartHub(float settle = 0.5f) {
        game = RunToHub(world);
        ASSERT_NE(game, nullptr);
        hero = world.FindObjectOfType<PlayerController>(true);
        quests = world.FindObjectOfType<QuestsManager>();
        ASSERT_NE(quests, nullptr);
        world.StepSeconds(settle);
    }

    static bool InCity(const Component& c) { return c.gameObject().scene().name() == "Hub_Scene_New"; }

    template <class T>
    std::vector<T*> CityObjects() const {
        std::vector<T*> out;
        for (T* c : world.FindObjectsOfType<T>(true))
            if (InCity(*c)) out.push_back(c);
        return out;
    }

    void Teleport(const Vector3& to) { ShippedAssetsTest::Teleport(*hero, to); }

    World world;
    GameController* game = nullptr;
    PlayerController* hero = nullptr;
    QuestsManager* quests = nullptr;
};

// The second quest of the chain counts kills of bots titled "Guard": three
// of them patrol the guard post, stay awake while the hero is near, and
// their deaths complete the quest.
TEST_F(CityContentTest, TheGuardPostQuestCountsItsThreeGuards) {
    PlayerPrefs::SetInt(std::string(QuestsManager::QuestPrefsKey), 1);
    StartHub();
    ASSERT_NE(quests->GetCurrentQuestInfo().Get(), nullptr);
    ASSERT_EQ(quests->GetCurrentQuestInfo()->id, "city_guards");
    quests->OnStartQuestButtonClick();
    world.Step();
    ASSERT_TRUE(quests->IsQuestActive());

    const Vector3 post(30, 0, 10);
    std::vector<Ref<PatrollingBot>> guards;
    for (PatrollingBot* bot : CityObjects<PatrollingBot>())
        if (bot->title == "Guard") guards.emplace_back(bot);
    ASSERT_EQ(guards.size(), 3u);
    std::set<const Transform*> culled;
    for (const BotsActiveController* culler : CityObjects<BotsActiveController>())
        for (const Ref<Transform>& t : culler->allNpc) culled.insert(t.Get());
    Teleport(post + Vector3(0, 1, -6));
    world.StepSeconds(1.0f);
    for (const Ref<PatrollingBot>& guard : guards) {
        EXPECT_EQ(guard->gameObject().name(), "Guard");
        EXPECT_TRUE(culled.contains(&guard->transform()));
        EXPECT_TRUE(guard->gameObject().activeInHierarchy());
        EXPECT_LT((guard->transform().position() - post).magnitude(), 12.0f);
        EXPECT_GE(guard->PatrolPointPositions().size(), 2u);
    }
    for (const Ref<PatrollingBot>& guard : guards) guard->GetDamage(1000, MagicSchool::None, false);
    world.StepSeconds(4.0f);
    for (const Ref<PatrollingBot>& guard : guards) EXPECT_FALSE(guard);
    EXPECT_TRUE(quests->IsQuestCompleted("city_guards"));
}


// Every mechanic the city advertises, by the component that carries it
// (a kind counts as its base classes too), with its kinds where they differ
// by settings: bots, portals, chests and a placed pickup of every drop type
// the loot catalogue can throw.
TEST_F(CityContentTest, TheCityHoldsEveryMechanic) {
    PlayerPrefs::DeleteKey("PlayedIntroKey");  // the intro's holder goes once it has played
    StartHub(0.0f);
    std::set<std::string> present;
    world.ForEachGameObject([&](GameObject& go) {
        if (go.scene().name() != "Hub_Scene_New") return;
        for (const auto& c : go.components())
            for (const TypeInfo* t = TypeRegistry::Global().Find(std::type_index(typeid(*c))); t; t = t->base)
                present.insert(t->name);
    }, true);
    const char* const kTypes[] = {
        "PlayerController", "WeaponController",                                        // the hero and his rigs
        "PatrollingBot", "PatrollingBotSpawner", "BotsActiveController",               // bots
        "BaseDestructibleProps", "BarrelDestructibleProps", "WoodenBlock",             // props
        "ExplodablePropsHolder", "DestroyedPartsThrower", "PropsRespawner",
        "TrafficRoute", "VehicleProps",                                                // traffic
        "DamageActivator", "GeneratorDamageActivator", "CumulativeTrigger",            // level mechanics
        "FloorButton", "RotatingWheelController", "FillCubePuzzle", "TerrainPartSwap",
        "ObjectPlaceTrigger", "PortalController", "Elevator", "ConditionalTrigger",
        "ContainerSensor", "RoomController", "DestroyingTrigger", "ProhibitedArea",
        "HoldableObject", "HookPoint", "OfficeMissionButton",
        "SpellsShopTrigger", "HeroUpgradesTrigger", "LevelHint", "LevelHintText",      // spots
        "QuestPointer3D", "QuestHelper", "MoveQuestPoint", "HookQuestPoint",           // quests
        "ActivatableContainer", "LootObject", "RespawningLootObject", "CurrencyPickup",  // loot
        "KickLootGenerator", "InventoryPickup", "TemporaryBonusPickup",
        "StartIntroHolder", "PlayableDirector",                                        // the intro
    };
    for (const char* type : kTypes) EXPECT_TRUE(present.contains(type)) << type;

    auto any = [this]<class T>(std::type_identity<T>, auto&& pred) {
        const std::vector<T*> all = CityObjects<T>();
        return std::any_of(all.begin(), all.end(), [&](const T* c) { return pred(*c); });
    };
    using Bot = std::type_identity<PatrollingBot>;
    EXPECT_TRUE(any(Bot{}, [](const PatrollingBot& b) { return b.botGun.Get() != nullptr; })) << "gun bot";
    EXPECT_TRUE(any(Bot{}, [](const PatrollingBot& b) { return b.isCivilianNpc; })) << "civilian";
    EXPECT_TRUE(any(Bot{}, [](const PatrollingBot& b) {
        std::vector<MeleeWeaponTrigger*> fists;
        b.GetComponentsInChildren(fists, true);
        return !b.botGun && !b.isCivilianNpc && !b.IsFriendly() && !fists.empty();
    })) << "melee bot";
    using Portal = std::type_identity<PortalController>;
    EXPECT_TRUE(any(Portal{}, [](const PortalController& p) { return p.loadNextLevel; })) << "win portal";
    EXPECT_TRUE(any(Portal{}, [](const PortalController& p) { return !p.targetScene.empty(); })) << "level portal";
    EXPECT_TRUE(any(Portal{}, [](const PortalController& p) { return p.targetPoint.Get() != nullptr; })) << "teleport";
    using Chest = std::type_identity<ActivatableContainer>;
    EXPECT_TRUE(any(Chest{}, [](const ActivatableContainer& c) {
        return !c.isPremium && c.isVisible && c.neededResources.empty();
    })) << "free chest";
    EXPECT_TRUE(any(Chest{}, [](const ActivatableContainer& c) { return !c.neededResources.empty(); })) << "resource chest";
    EXPECT_TRUE(any(Chest{}, [](const ActivatableContainer& c) { return c.isPremium; })) << "premium chest";
    EXPECT_TRUE(any(Chest{}, [](const ActivatableContainer& c) { return !c.isVisible; })) << "hidden chest";

    const DropManager* drops = world.FindObjectOfType<DropManager>();
    ASSERT_NE(drops, nullptr);
    for (const WorldLootInfo& info : drops->worldLootInfos) {
        if (!info.lootObjectPrefab) continue;
        EXPECT_TRUE(any(std::type_identity<LootObject>{}, [&](const LootObject& l) {
            return l.GetLootType() == info.dropType;
        })) << "a placed pickup of " << EnumName(info.dropType);
    }
}

// A bot that no spawner lists stands on its start spot and logs a warning;
// a listed bot needs two distinct spots on the mesh. Hidden bots and
// hostages stay out of the culler, which would wake them.
TEST_F(CityContentTest, EveryBotPatrolsTwoSpotsOnTheMeshAndTheCullerSkipsHiddenBotsAndHostages) {
    StartHub();
    std::set<const PatrollingBot*> listed;
    for (const PatrollingBotSpawner* spawner : CityObjects<PatrollingBotSpawner>())
        for (const BotInfo& info : spawner->patrolPoints) {
            const PatrollingBot* bot = info.patrollingBot.Get();
            ASSERT_NE(bot, nullptr) << spawner->gameObject().name();
            listed.insert(bot);
            std::set<std::tuple<float, float, float>> spots;
            for (const Ref<Transform>& point : info.patrolPoints) {
                ASSERT_TRUE(point) << bot->gameObject().name();
                const Vector3 p = point->position();
                spots.insert({p.x, p.y, p.z});
                NavMeshHit hit;
                EXPECT_TRUE(NavMesh::SamplePosition(p, hit, 0.5f, NavMesh::AllAreas)) << bot->gameObject().name();
            }
            EXPECT_GE(spots.size(), 2u) << bot->gameObject().name();
        }
    for (const PatrollingBot* bot : CityObjects<PatrollingBot>())
        EXPECT_TRUE(listed.contains(bot)) << bot->gameObject().name() << " is in no spawner";
    for (const BotsActiveController* culler : CityObjects<BotsActiveController>())
        for (const Ref<Transform>& t : culler->allNpc) {
            ASSERT_TRUE(t);
            const PatrollingBot* bot = t->gameObject().GetComponent<PatrollingBot>();
            ASSERT_NE(bot, nullptr) << t->gameObject().name();
            EXPECT_TRUE(bot->isVisible) << t->gameObject().name();
            EXPECT_FALSE(bot->isHelpBegging) << t->gameObject().name();
        }
}

// A hero dropped onto the plaza, a plaza block or a block of the street
// grid stands on its top.
TEST_F(CityContentTest, AHeroLandingOnABlockStandsOnItsRoof) {
    PlayerPrefs::SetInt(std::string(QuestsManager::QuestPrefsKey), 3);
    StartHub();
    std::optional<float> heightOverFloor;  // measured on the plaza
    for (const char* name : {"Ground", "Block A", "Block 0-0", "Block 1-1", "Block 4-0"}) {
        const GameObject* block = nullptr;
        world.ForEachGameObject([&](GameObject& go) {
            if (go.name() == name && go.scene().name() == "Hub_Scene_New") block = &go;
        }, false);
        ASSERT_NE(block, nullptr) << name;
        const Vector3 at = block->transform().position();
        const float top = at.y + block->transform().lossyScale().y * 0.5f;
        Teleport(Vector3(at.x + 1.0f, top + 3.0f, at.z + 1.0f));
        world.StepSeconds(2.0f);
        const float standing = hero->transform().position().y - top;  // the body's height over its floor
        if (!heightOverFloor) heightOverFloor = standing;
        ASSERT_NEAR(standing, *heightOverFloor, 0.1f) << name;
    }
}

// The outskirts' portal is a level change: the hero who walks into it
// arrives in the extraction level.
TEST_F(CityContentTest, TheOutskirtsPortalTakesTheHeroToTheExtractionLevel) {
    PlayerPrefs::SetInt(std::string(QuestsManager::QuestPrefsKey), 3);
    StartHub();
    const PortalController* portal = nullptr;
    for (const PortalController* p : CityObjects<PortalController>())
        if (p->gameObject().name() == "Extraction portal") portal = p;
    ASSERT_NE(portal, nullptr);
    const Vector3 at = portal->transform().position();
    Teleport(Vector3(at.x + 3.0f, 1.0f, at.z));
    world.StepSeconds(0.5f);
    const Ref<PlayerController> walker(hero);  // goes with the hub
    for (int i = 0; i < 50 && walker && !game->IsLevelLoadingStarted(); ++i) {  // a second's walk west into the ring
        Teleport(Vector3(at.x + 3.0f - 0.08f * static_cast<float>(i), 1.0f, at.z));
        world.Step();
    }
    for (int i = 0; i < 1500 && game->GetCurrentLevelName() != "Extraction_Scene_1"; ++i) world.Step();
    EXPECT_EQ(game->GetCurrentLevelName(), "Extraction_Scene_1");
}

}  // namespace
}  // namespace sky::test
