// A barrel breaks in a running game: "LoadingScene" brings up the services
// and the hub with the frost-gate puzzle quest running, a fixture level adds
// a barrel beside a structure and a Frost switch, and two bots stand by.
// The explosion pushes each bot once, throws the structure apart, charges
// the switch through the enemies manager, and the switch's activation
// reaches the quest service (the puzzle quest ends) and analytics.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/AssetDatabase.h"
#include "engine/core/JsonReader.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/core/WorldFind.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/PlayerPrefs.h"
#include "flow/GameController.h"
#include "flow/QuestInfo.h"
#include "flow/QuestsManager.h"
#include "flow/TutorialManager.h"
#include "hero/DebuffInfo.h"
#include "sdk/analytics/AnalyticsJournal.h"
#include "tests/app/ShippedAssetsTestSupport.h"
#include "tests/support/AnalyticsText.h"
#include "tests/support/TestBot.h"
#include "world/BarrelDestructibleProps.h"
#include "world/DamageActivator.h"
#include "world/ExplodableProps.h"

namespace sky::test {
namespace {

class BarrelScenarioTest : public ShippedAssetsTest {
protected:
    // The preferences are written before the test loads a scene, so the services find them when
    // they start. The stored quest value 3 is what later shows up as the quest with id
    // "city_puzzle", which the test asserts before going on.
    void SetUp() override {
        ShippedAssetsTest::SetUp();
        TypeRegistry::Global().Register<TestBot>("Test.TestBot");
        StorePastTheStartScene();
        PlayerPrefs::SetInt(std::string(TutorialManager::LastTutorialPhasePrefsKey), 9999);
        PlayerPrefs::SetInt(std::string(QuestsManager::QuestPrefsKey), 3);  // the puzzle quest
    }

    // Picks the event records whose name matches exactly and renders them as text in recorded
    // order, so a repeated event shows up as a second entry.
    std::vector<std::string> Events(const std::string& name) const {
        std::vector<std::string> out;
        for (const AnalyticsRecord& r : recording.records(AnalyticsService::EventAnalytics))
            if (r.eventName == name) out.push_back(RecordText(r));
        return out;
    }

    ScopedAnalyticsRecording recording;
};

TEST_F(BarrelScenarioTest, ABarrelBreakingBesideBotsAStructureAndAFrostSwitchReachesEveryone) {
    World world;
    world.SetFrameDelta(1.0f / 50.0f);
    ASSERT_NE(world.System<SceneManager>().LoadScene("LoadingScene"), nullptr);
    GameController* game = nullptr;
    QuestsManager* quests = nullptr;
    // At 50 frames a second, 1500 frames give the hub up to 30 seconds of game time. Both pointers
    // are looked up again after each step, because loading a scene can bring or remove the
    // objects, and the loop ends early once the hub is named, loading is over and a quest is
    // active.
    for (int i = 0; i < 1500; ++i) {
        world.Step();
        game = world.FindObjectOfType<GameController>();
        quests = world.FindObjectOfType<QuestsManager>();
        if (game && quests && !game->IsLevelLoadingStarted() && game->GetCurrentLevelName() == "Hub_Scene_New" &&
            quests->GetCurrentQuestInfo() && quests->HasActiveQuest())
            break;
    }
    ASSERT_TRUE(quests && quests->GetCurrentQuestInfo());
    ASSERT_EQ(quests->GetCurrentQuestInfo()->id, "city_puzzle");
    world.StepSeconds(1.0f);

    ASSERT_EQ(AddFixtureLevel(world, "tests/world/fixtures/BarrelScenario.json", "BarrelScenario"), "");

    std::vector<TestBot*> bots;
    // The bodies are kinematic, so physics leaves the bots where they are put and the push is seen
    // in the TestBot log, not in movement.
    for (const Vector3& at : {Vector3(42, 0.5f, 40), Vector3(38.5f, 0.5f, 41.5f)}) {
        GameObject& go = GameObject::Create("Guard");
        go.SetLayer(9);
        go.transform().SetPosition(at);
        go.AddComponent<BoxCollider>();
        go.AddComponent<Rigidbody>().SetIsKinematic(true);
        bots.push_back(&go.AddComponent<TestBot>());
    }
    world.StepSeconds(0.5f);

    BarrelDestructibleProps* barrel = nullptr;
    DamageActivator* frost = nullptr;
    for (BarrelDestructibleProps* b : world.FindObjectsOfType<BarrelDestructibleProps>())
        if (b->gameObject().name() == "Scenario barrel") barrel = b;
    for (DamageActivator* s : world.FindObjectsOfType<DamageActivator>())
        if (s->gameObject().name() == "Scenario switch") frost = s;
    ASSERT_NE(barrel, nullptr);
    ASSERT_NE(frost, nullptr);
    // A frost barrel, and the switch opens the puzzle's gate.
    barrel->debuffInfo = AssetDatabase::Load<DebuffInfo>("data/debuffs/Freeze.json");
    // This title is the text expected below as the description of the analytics event.
    frost->title = "Frost gate";
    // Takes the parts that sit directly under "Scenario ruin". The count of 4 is asserted so that
    // the later loop over the parts cannot pass on an empty list.
    std::vector<ExplodableProps*> parts;
    for (ExplodableProps* p : world.FindObjectsOfType<ExplodableProps>())
        if (p->transform().parent() && p->transform().parent()->gameObject().name() == "Scenario ruin")
            parts.push_back(p);
    ASSERT_EQ(parts.size(), 4u);
    // Drops what was recorded while the services and the hub started, since the checks below
    // compare the complete list of events.
    recording.Clear();

    // One direct hit far above what the barrel can hold breaks it at once. The half second after
    // it is 25 frames for the explosion to reach its neighbours.
    barrel->GetDamage(1000, MagicSchool::None, false);
    world.StepSeconds(0.5f);

    for (TestBot* bot : bots) EXPECT_EQ(bot->log.Count("Push"), 1) << "pushed once";
    // A part whose body is no longer kinematic has been handed over to physics, which is how the
    // test sees that the structure came apart.
    for (ExplodableProps* p : parts) EXPECT_FALSE(p->Body()->isKinematic()) << p->gameObject().name();
    EXPECT_TRUE(frost->WasActivated()) << "charged through the enemies manager";
    EXPECT_EQ(Events("environment_activation"),
              (std::vector<std::string>{"environment_activation(description:string=Frost gate)"}));
    EXPECT_EQ(Events("quest_ended").size(), 1u) << "the puzzle quest heard the switch";
}

}  // namespace
}  // namespace sky::test
