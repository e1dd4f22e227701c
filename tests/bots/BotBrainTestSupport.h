/*
 * Gives bot tests a ready world in which SetUp builds the services, the ground and a spawner. A
 * test then calls MakeHero and Spawn, steps the world and reads the outcome through StateOf. Bots
 * and their patrol points are children of the spawner's object, and each bot is entered in the
 * spawner's list before it is switched on. The pointers kept by the fixture do not own their
 * objects.
 */
#pragma once
// The bots' world with a drop service, a walkable yard with a navigation
// surface, a hero who can hide, and real bots from the body prefabs listed
// in a spawner with their patrol points.
#include <string>
#include <vector>

#include "bots/AttackBotState.h"
#include "bots/DyingBotState.h"
#include "bots/FallBotState.h"
#include "bots/FrozenBotState.h"
#include "bots/IdleBotState.h"
#include "bots/LookForPlayerState.h"
#include "bots/PanicBotState.h"
#include "bots/PatrolBotState.h"
#include "bots/PatrollingBotSpawner.h"
#include "bots/RagDoll.h"
#include "engine/core/Instantiate.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/CapsuleCollider.h"
#include "tests/bots/BotsTestSupport.h"
#include "tests/support/FakeDropManager.h"

namespace sky::test {

// Lets a test set inStealth directly, without going through whatever makes a hero hide in play.
class HidingHero : public TestPlayerController {
public:
    static void Describe(TypeBuilder<HidingHero>& t) { t.Base<TestPlayerController>(); }
    void Hide(bool value) { inStealth = value; }
};

// No hero exists after SetUp: `hero` stays null until MakeHero is called, so a test can also run
// bots with nobody to find.
class BotBrainTest : public BotsTest {
protected:
    void SetUp() override {
        BotsTest::SetUp();
        // The test-only types are registered before the first of them is added to an object.
        TypeRegistry::Global().Register<FakeDropManager>("Test.FakeDropManager");
        TypeRegistry::Global().Register<HidingHero>("Test.HidingHero");
        // A fixed seed makes random choices repeat from run to run.
        Random::InitState(7);
        // Added ahead of Boot so the drop service is already in the world when the rest starts.
        drops = &Add<FakeDropManager>("Drops");
        Boot();
        GameObject& yard = GameObject::Create("Yard");
        yard.AddComponent<NavMeshSurface>();
        GameObject& ground = GameObject::Create("Ground", &yard.transform());
        ground.SetLayer(LayerMask::NameToLayer("Ground"));
        ground.SetTag("Floor");
        // The box is 1 m high and centred at -0.5, so its top lies at y = 0 and the yard reaches
        // 40 m each way from the origin.
        ground.transform().SetPosition(Vector3(0, -0.5f, 0));
        ground.AddComponent<BoxCollider>().SetSize(Vector3(80, 1, 80));
        spawnerGo = &GameObject::Create("Spawner");
        spawner = &spawnerGo->AddComponent<PatrollingBotSpawner>();
    }

    // Creates the hero and also hands it to the game controller through game->hero. A second call
    // repoints both references but leaves the first hero in the world.
    HidingHero& MakeHero(const Vector3& at) {
        GameObject& go = GameObject::Create("Hero");
        go.SetTag("Player");
        go.SetLayer(LayerMask::NameToLayer("Player"));
        go.transform().SetPosition(at);
        CapsuleCollider& body = go.AddComponent<CapsuleCollider>();
        body.SetHeight(1.8f);
        // Half of the 1.8 m height, which puts the feet at the object's position, so `at` is a
        // point on the ground.
        body.SetCenter(Vector3(0, 0.9f, 0));
        HidingHero& h = go.AddComponent<HidingHero>();
        game->hero = Ref<PlayerController>(&h);
        hero = &h;
        return h;
    }

    Transform& Point(const Vector3& at) {
        GameObject& go = GameObject::Create("Point", &spawnerGo->transform());
        go.transform().SetPosition(at);
        return go.transform();
    }

    // A bot of the body prefab at `at`, listed with `points`, configured before it wakes.
    PatrollingBot& Spawn(const char* prefab, const Vector3& at, const std::vector<Vector3>& points,
                         const std::function<void(PatrollingBot&)>& configure = {}) {
        GameObject* go = Instantiate(std::string_view(prefab));
        EXPECT_NE(go, nullptr);
        // Kept off while it is parented, placed, listed and configured, so it starts running with
        // its patrol points and the test's settings in place.
        go->SetActive(false);
        go->transform().SetParent(&spawnerGo->transform());
        go->transform().SetPosition(at);
        PatrollingBot& bot = *go->GetComponent<PatrollingBot>();
        BotInfo info;
        info.patrollingBot = Ref<PatrollingBot>(&bot);
        // With no points the bot is still listed, with an empty patrol.
        for (const Vector3& p : points) info.patrolPoints.emplace_back(&Point(p));
        spawner->patrolPoints.push_back(info);
        if (configure) configure(bot);
        go->SetActive(true);
        return bot;
    }

public:
    // The current state's type name.
    static std::string StateOf(const PatrollingBot& bot) {
        // Asks for each state in turn and returns the first match; "none" means the bot is in none
        // of these eight.
        if (bot.InState<IdleBotState>()) return "Idle";
        if (bot.InState<AttackBotState>()) return "Attack";
        if (bot.InState<DyingBotState>()) return "Dying";
        if (bot.InState<PatrolBotState>()) return "Patrol";
        if (bot.InState<LookForPlayerState>()) return "LookForPlayer";
        if (bot.InState<PanicBotState>()) return "Panic";
        if (bot.InState<FallBotState>()) return "Fall";
        if (bot.InState<FrozenBotState>()) return "Frozen";
        return "none";
    }

protected:

    FakeDropManager* drops = nullptr;
    GameObject* spawnerGo = nullptr;
    PatrollingBotSpawner* spawner = nullptr;
    HidingHero* hero = nullptr;

    static constexpr const char* kMelee = "prefabs/bots/BotBodyMelee.json";
    static constexpr const char* kGun = "prefabs/bots/BotBodyGun.json";
};

}  // namespace sky::test
