// A hostage freed and a guarded exit in a running game: "LoadingScene"
// brings up the services and the hub, a fixture level adds a wheel with its
// plate and hostage and a portal behind a guard. The hub's hero stands on
// the plate until the wheel lets the hostage go, then waits in the portal
// while its guard lives and again after it dies: the level is won once.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/JsonReader.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/core/WorldFind.h"
#include "engine/physics/Collider.h"
#include "engine/storage/PlayerPrefs.h"
#include "flow/GameController.h"
#include "flow/TutorialManager.h"
#include "hero/PlayerController.h"
#include "sdk/analytics/AnalyticsJournal.h"
#include "tests/app/ShippedAssetsTestSupport.h"
#include "tests/support/AnalyticsText.h"
#include "tests/support/TestBot.h"
#include "world/FloorButton.h"
#include "world/PortalController.h"
#include "world/RotatingWheelController.h"

namespace sky::test {
namespace {

class HostageScenarioTest : public ShippedAssetsTest {
protected:
    void SetUp() override {
        ShippedAssetsTest::SetUp();
        TypeRegistry::Global().Register<TestBot>("Test.TestBot");
        StorePastTheStartScene();
        PlayerPrefs::SetInt(std::string(TutorialManager::LastTutorialPhasePrefsKey), 9999);
    }

    template <class T>
    static T* Named(World& world, const std::string& name) {
        for (T* c : world.FindObjectsOfType<T>())
            if (c->gameObject().name() == name) return c;
        return nullptr;
    }

    ScopedAnalyticsRecording recording;
};

TEST_F(HostageScenarioTest, ThePlateFreesTheHostageAndTheGuardedPortalWinsOnceItsGuardIsDead) {
    World world;
    world.SetFrameDelta(1.0f / 50.0f);
    ASSERT_NE(world.System<SceneManager>().LoadScene("LoadingScene"), nullptr);
    GameController* game = nullptr;
    for (int i = 0; i < 1500; ++i) {
        world.Step();
        game = world.FindObjectOfType<GameController>();
        if (game && !game->IsLevelLoadingStarted() && game->GetCurrentLevelName() == "Hub_Scene_New" &&
            game->GetPlayerController())
            break;
    }
    ASSERT_TRUE(game && game->GetPlayerController());
    PlayerController& hero = *game->GetPlayerController();
    world.StepSeconds(1.0f);

    ASSERT_EQ(AddFixtureLevel(world, "tests/world/fixtures/HostageScenario.json", "HostageScenario"), "");
    world.StepSeconds(0.5f);
    RotatingWheelController* wheel = Named<RotatingWheelController>(world, "Scenario wheel");
    FloorButton* plate = Named<FloorButton>(world, "Scenario plate");
    TestBot* hostage = Named<TestBot>(world, "Scenario hostage");
    TestBot* guard = Named<TestBot>(world, "Scenario guard");
    ASSERT_TRUE(wheel && plate && hostage && guard);
    recording.Clear();

    // The plate slows the wheel below its release speed: the hostage is let go, not thrown.
    hero.TeleportTo(Vector3(-50, 0, -50));
    world.StepSeconds(3.0f);
    EXPECT_TRUE(plate->IsPushed());
    EXPECT_TRUE(wheel->IsHostReleased());
    EXPECT_EQ(hostage->log.Count("Push"), 0);
    EXPECT_FALSE(wheel->wheelCollider->isTrigger());

    // The guard keeps the portal shut.
    hero.TeleportTo(Vector3(-40, 0, -50));
    world.StepSeconds(3.0f);
    EXPECT_FALSE(game->IsResultScreenInProgress()) << "no win while the guard lives";

    // Once the guard is dead the hero standing in the portal wins; the win
    // countdown runs to its end (a repeated win would restart it).
    guard->Die();
    world.StepSeconds(1.0f);
    EXPECT_TRUE(game->IsResultScreenInProgress());
    EXPECT_GT(Time::timeScale(), 0.5f) << "the victory screen waits for the countdown";
    world.StepSeconds(1.5f);
    EXPECT_LE(Time::timeScale(), 0.0f) << "the victory screen opened 2 s after the one win";
}

}  // namespace
}  // namespace sky::test
