// The city's traffic, cube puzzle and terraforming in a running game:
// "LoadingScene" brings up the services and the hub. A minute of traffic
// keeps its cars on the road without an error; a parked car of a fixture
// level, broken, rams a bot and comes back; the cube puzzle runs out under
// scripted hits; the bridge site takes the hero's wood and stones and its
// record is stored.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/JsonReader.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/core/WorldFind.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/PlayerPrefs.h"
#include "flow/GameController.h"
#include "flow/QuestsManager.h"
#include "flow/TutorialManager.h"
#include "hero/PlayerController.h"
#include "tests/app/ShippedAssetsTestSupport.h"
#include "tests/support/TestBot.h"
#include "world/FillCube.h"
#include "world/FillCubePuzzle.h"
#include "world/TerrainPartSwap.h"
#include "world/TrafficRoute.h"
#include "world/VehicleProps.h"

namespace sky::test {
namespace {

class CityScenarioTest : public ShippedAssetsTest {
protected:
    // The preferences are stored before StartHub loads the hub, so the services start from them.
    void SetUp() override {
        ShippedAssetsTest::SetUp();
        TypeRegistry::Global().Register<TestBot>("Test.TestBot");
        StorePastTheStartScene();
        PlayerPrefs::SetInt(std::string(TutorialManager::LastTutorialPhasePrefsKey), 9999);
        PlayerPrefs::SetInt(std::string(QuestsManager::QuestPrefsKey), 3);  // past the guards
    }

    // The hub running under "LoadingScene".
    void StartHub() {
        game = RunToHub(world);
        ASSERT_NE(game, nullptr);
        hero = world.FindObjectOfType<PlayerController>();
        world.StepSeconds(0.5f);
    }

    // Returns the first component whose object has exactly this name, or null, which is why the
    // tests assert the result before using it.
    template <class T>
    T* Named(const std::string& name) {
        for (T* c : world.FindObjectsOfType<T>())
            if (c->gameObject().name() == name) return c;
        return nullptr;
    }

    // Hides the base version and always moves the hero, so it needs StartHub to have found him
    // first.
    void Teleport(const Vector3& to) { ShippedAssetsTest::Teleport(*hero, to); }

    World world;
    GameController* game = nullptr;
    PlayerController* hero = nullptr;
};

TEST_F(CityScenarioTest, AMinuteOfTrafficKeepsItsCarsOnTheRoadWithoutAnError) {
    // Capturing begins before the hub starts, so an error during loading counts as well as one in
    // the minute of traffic.
    LogCapture log;
    StartHub();
    TrafficRoute* loop = Named<TrafficRoute>("Traffic loop");
    TrafficRoute* avenue = Named<TrafficRoute>("Traffic avenue");
    ASSERT_NE(loop, nullptr);
    ASSERT_NE(avenue, nullptr);
    world.StepSeconds(60.0f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_GE(loop->VehicleCount(), 2u);
    EXPECT_LE(loop->VehicleCount(), 6u);
    // The bounds describe the loop's road: within 10.5 of the centre in x, between -51.5 and -38.5
    // in z, and within 0.3 of the ground. A car that leaves its lane, falls or breaks fails here.
    for (VehicleProps* car : loop->Vehicles()) {
        const Vector3 p = car->transform().position();
        EXPECT_NEAR(p.y, 0.0f, 0.3f) << car->gameObject().name();
        EXPECT_LE(std::abs(p.x), 10.5f);
        EXPECT_TRUE(p.z >= -51.5f && p.z <= -38.5f) << p.z;
        EXPECT_FALSE(car->IsActivated());
    }
    EXPECT_FALSE(avenue->IsCreatorRunning()) << "the open lane's first car finished long ago";
    EXPECT_EQ(avenue->VehicleCount(), 0u) << "each car exploded at the avenue's end";
}

TEST_F(CityScenarioTest, ABrokenParkedCarRamsTheBotInFrontThenComesBackIntact) {
    StartHub();
    ASSERT_EQ(AddFixtureLevel(world, "tests/world/fixtures/CityScenario.json", "CityScenario"), "");
    // The bot stands 5 metres ahead of the parked car along z and 1 metre to the side. Its box is
    // 1.8 high and its centre at 0.9, so it reaches from the ground up.
    GameObject& go = GameObject::Create("Scenario bot");
    go.SetLayer(9);
    go.transform().SetPosition(Vector3(-44, 0.9f, -40));
    go.AddComponent<BoxCollider>().SetSize(Vector3(0.8f, 1.8f, 0.8f));
    go.AddComponent<Rigidbody>().SetIsKinematic(true);
    TestBot& bot = go.AddComponent<TestBot>();
    world.StepSeconds(0.5f);

    VehicleProps* car = nullptr;
    // The car is recognised by its parking place, within half a metre, and the same place is used
    // below to find the one that comes back.
    for (VehicleProps* v : world.FindObjectsOfType<VehicleProps>())
        if (Vector3::Distance(v->transform().position(), Vector3(-45, 0, -45)) < 0.5f) car = v;
    ASSERT_NE(car, nullptr);
    car->GetDamage(1000.0f, MagicSchool::None, false);
    ASSERT_TRUE(car->IsActivated());
    // No frame has run since the hit, so the bot in front must be picked during the break itself.
    EXPECT_EQ(car->BotInFront(), &bot);
    world.StepSeconds(2.0f);
    // The whole list is compared: the car may hit the bot once, for 100, and not again while it
    // keeps moving.
    EXPECT_EQ(bot.log.Named("GetDamage"), std::vector<std::string>{"GetDamage(100, None, false)"});
    world.StepSeconds(3.5f);
    // Either sign will do 5.5 seconds after the break: the car has died, or its object is already
    // switched off.
    EXPECT_TRUE(car->HasDied() || !car->gameObject().activeSelf());
    world.StepSeconds(5.5f);
    // Eleven seconds after the break the place is searched again. An inactive object there does
    // not count, and the car found may be the old one or another, so its state is checked from
    // scratch.
    VehicleProps* back = nullptr;
    for (VehicleProps* v : world.FindObjectsOfType<VehicleProps>())
        if (v->gameObject().activeInHierarchy() && Vector3::Distance(v->transform().position(), Vector3(-45, 0, -45)) < 0.5f)
            back = v;
    ASSERT_NE(back, nullptr) << "the respawner brought a car back";
    EXPECT_FALSE(back->IsActivated());
    EXPECT_FALSE(back->HasDied());
    EXPECT_FLOAT_EQ(back->Health(), back->maxHealth);
}

TEST_F(CityScenarioTest, TheCubePuzzleRunsOutUnderScriptedHitsAndKeepsItsStoredLevel) {
    StartHub();
    FillCubePuzzle* puzzle = world.FindObjectOfType<FillCubePuzzle>();
    ASSERT_NE(puzzle, nullptr);
    // Being inside the area is what starts the puzzle, and the time left can be read once it runs.
    Teleport(Vector3(29.15f, 0.1f, -14.0f));  // into its area
    world.StepSeconds(0.5f);
    ASSERT_TRUE(puzzle->IsRunning());
    const float length = puzzle->TimeLeft();
    int destroyed = 0;
    // The puzzle's own length plus 3 turns of one second is the upper limit, so a puzzle that
    // never ends fails the check below and does not hang the test.
    for (int second = 0; second < static_cast<int>(length) + 3 && puzzle->IsRunning(); ++second) {
        // One cube gets the school it needs and is destroyed. Its neighbour gets a wrong one on
        // purpose: Frost if it needs Fire, and Fire in all other cases.
        if (FillCube* a = puzzle->CubeAt(0, 0)) a->GetDamage(100.0f, a->NeededMagicSchool(), false);
        if (FillCube* b = puzzle->CubeAt(1, 0))
            b->GetDamage(1.0f, b->NeededMagicSchool() == MagicSchool::Fire ? MagicSchool::Frost : MagicSchool::Fire,
                         false);
        // Read before the step, because the puzzle may end during it. The last count seen while it
        // was running is the one checked.
        destroyed = puzzle->DestroyedCubes();
        world.StepSeconds(1.0f);
    }
    EXPECT_FALSE(puzzle->IsRunning());
    EXPECT_GT(destroyed, 0);
    // The time ran out without a level being won, so nothing is stored and the level stays at 0.
    EXPECT_FALSE(PlayerPrefs::HasKey("PuzzleState_Cube wall"));
    EXPECT_EQ(puzzle->GetCurrentLevel(), 0);
}

TEST_F(CityScenarioTest, TheBridgeSiteTakesTheHerosWoodAndStonesAndStoresTheSwap) {
    StartHub();
    TerrainPartSwap* bridge = Named<TerrainPartSwap>("Bridge site");
    ASSERT_NE(bridge, nullptr);
    ASSERT_TRUE(bridge->IsOpen()) << "the guards quest is done";
    // One wood is left over at the end and no stones, so the site takes its price and not
    // everything the hero carries.
    game->AddResource(DropType::Wood, 4);
    game->AddResource(DropType::Stones, 2);
    Teleport(bridge->transform().position() + Vector3(0, 0.1f, 0));
    // The hero stands on the site for 1.5 seconds, the time in which it must collect the resources
    // and make the swap.
    world.StepSeconds(1.5f);
    EXPECT_TRUE(bridge->IsReplaced());
    EXPECT_TRUE(bridge->terrainPartToReplaceWith->activeSelf());
    EXPECT_EQ(game->GetResourceCount(DropType::Wood), 1);
    EXPECT_EQ(game->GetResourceCount(DropType::Stones), 0);
    // The record is compared as exact text, so a change in field names, order or spacing fails
    // here. Once the swap is stored, the separate paid key must be gone.
    EXPECT_EQ(PlayerPrefs::GetString("TerrainPartsSaveKey"), R"({"terrainParts":[{"index":0,"swapped":true}]})");
    EXPECT_FALSE(PlayerPrefs::HasKey("TerrainPartsPaidKey"));
}

}  // namespace
}  // namespace sky::test
