// The demo city's bots: the street grid loads with its navigation surface,
// the spawner lists every bot once with two or more distinct points on the
// mesh, each bot hears the hero's arrow channel, the culler keeps the
// hostage and the hidden bot out, and the city comes alive: bots patrol,
// the sleeper lies in its ragdoll, the hidden bot waits for a quest.
#include <gtest/gtest.h>

#include <set>

#include "bots/BotsActiveController.h"
#include "bots/PatrollingBotSpawner.h"
#include "engine/core/SceneManager.h"
#include "engine/core/WorldFind.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMesh.h"
#include "framework/ArrowEventSO.h"
#include "tests/bots/BotBrainTestSupport.h"

namespace sky::test {
namespace {

class DemoCityBotsTest : public BotsTest {
protected:
    void SetUp() override {
        BotsTest::SetUp();
        Boot();
        LogCapture log;
        city = world->System<SceneManager>().LoadScene("Hub_Scene_New", LoadSceneMode::Additive);
        for (const LogLine& line : log.Lines())
            if (line.level >= LogLevel::Error) loadErrors += line.text + "\n";
        ASSERT_NE(city, nullptr) << world->System<SceneManager>().lastError();
        Step();
        spawner = world->FindObjectOfType<PatrollingBotSpawner>();
        ASSERT_NE(spawner, nullptr);
        culler = world->FindObjectOfType<BotsActiveController>();
        ASSERT_NE(culler, nullptr);
    }

    PatrollingBot& Named(const std::string& name) const {
        for (const BotInfo& info : spawner->patrolPoints)
            if (info.patrollingBot && info.patrollingBot->gameObject().name() == name) return *info.patrollingBot;
        throw std::runtime_error("no bot " + name);
    }

    Scene* city = nullptr;
    std::string loadErrors;
    PatrollingBotSpawner* spawner = nullptr;
    BotsActiveController* culler = nullptr;
};

TEST_F(DemoCityBotsTest, EveryBotIsListedOnceWithDistinctPointsOnTheMeshAndHearsTheArrows) {
    EXPECT_EQ(loadErrors, "");
    const std::vector<PatrollingBot*> all = world->FindObjectsOfType<PatrollingBot>(true);
    std::set<const PatrollingBot*> listed;
    const ArrowEventSO* arrows = AssetDatabase::Load<ArrowEventSO>("data/weapons/ArrowExploded.json").Get();
    for (const BotInfo& info : spawner->patrolPoints) {
        const PatrollingBot* bot = info.patrollingBot.Get();
        ASSERT_NE(bot, nullptr);
        EXPECT_TRUE(listed.insert(bot).second) << bot->gameObject().name();
        EXPECT_GE(bot->PatrolPointPositions().size(), 2u) << bot->gameObject().name();
        for (const Vector3& p : bot->PatrolPointPositions()) {
            NavMeshHit hit;
            EXPECT_TRUE(NavMesh::SamplePosition(p, hit, 0.5f, NavMesh::AllAreas)) << bot->gameObject().name();
        }
        EXPECT_EQ(bot->arrowExplodeEvent.Get(), arrows) << bot->gameObject().name();
    }
    EXPECT_EQ(listed.size(), all.size());
    std::set<std::string> culled;
    for (const Ref<Transform>& t : culler->allNpc) culled.insert(t->gameObject().name());
    EXPECT_FALSE(culled.contains("Hostage"));
    EXPECT_FALSE(culled.contains("Hidden"));
    EXPECT_TRUE(culled.contains("Brute"));
    const PatrollingBot& brute = Named("Brute");
    EXPECT_EQ(brute.GetEntityLevel(), 3);
    EXPECT_EQ(brute.MagicResists(), (std::vector<MagicSchool>{MagicSchool::Frost}));
    EXPECT_TRUE(Named("Friend").IsFriendly());
    EXPECT_TRUE(Named("Hostage").isHelpBegging);
}

TEST_F(DemoCityBotsTest, TheCityComesAlive) {
    PatrollingBot& hidden = Named("Hidden");
    EXPECT_FALSE(hidden.gameObject().activeSelf());
    EXPECT_TRUE(Named("Sleeper").IsInRagdoll());
    PatrollingBot& walker = Named("Hostage");  // in no culler: always on
    const Vector3 start = walker.transform().position();
    StepSeconds(8.0f);
    EXPECT_FALSE(walker.InState<IdleBotState>());
    EXPECT_GT((walker.transform().position() - start).magnitude(), 2.0f);
}

}  // namespace
}  // namespace sky::test
