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
#include "engine/math/Random.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Rigidbody.h"
#include "framework/ArrowEventSO.h"
#include "tests/bots/BotBrainTestSupport.h"

namespace sky::test {
namespace {

class DemoCityBotsTest : public BotsTest {
protected:
    void SetUp() override {
        BotsTest::SetUp();
        Random::InitState(7);
        Boot();
        LogCapture log;
        city = world->System<SceneManager>().LoadScene("Hub_Scene_New", LoadSceneMode::Additive);
        for (const LogLine& line : log.Lines())
            if (line.level >= LogLevel::Error) loadErrors += line.text + "\n";
        ASSERT_NE(city, nullptr) << world->System<SceneManager>().lastError();
        Step();
        for (PatrollingBotSpawner* s : world->FindObjectsOfType<PatrollingBotSpawner>())
            if (s->gameObject().name() == "City bots") spawner = s;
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
    const Transform* cityRoot = &spawner->transform();
    for (const PatrollingBot* bot : all) {
        if (bot->transform().IsChildOf(*cityRoot)) {
            EXPECT_TRUE(listed.contains(bot)) << bot->gameObject().name();
        }
    }
    EXPECT_EQ(listed.size(), 16u);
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

// A seeded play of the city: the hero walks up to a brawler and a gunner,
// who spot, chase, attack and hurt him; his blows kill both, each once; a
// civilian he hits panics, then patrols; a brawler grabbed and thrown gets
// up once.
TEST_F(DemoCityBotsTest, ASeededPlayBotsHurtTheHeroHisBlowsKillTwoOnceEachACivilianPanicsAThrownBotGetsUpOnce) {
    auto named = [this](const char* name) -> PatrollingBot& { return Named(name); };
    PlayerController* hero = world->FindObjectOfType<PlayerController>();
    ASSERT_NE(hero, nullptr);
    hero->Respawn(false);
    ASSERT_GT(hero->GetCurrentHealth(), 0);
    PatrollingBot& brawler = named("Brawler A");
    PatrollingBot& gunner = named("Gunner A");
    Ref<PatrollingBot> brawlerRef(&brawler), gunnerRef(&gunner);
    // The hero stands in front of the brawler, then of the gunner: each spots
    // him, closes in and hurts him (fists, then bullets).
    auto stay = [&](PatrollingBot& bot) {
        hero->Respawn(false);
        const float before = hero->GetCurrentHealth();
        const Vector3 at = bot.transform().position() + bot.transform().forward() * 4.0f;
        bool hunted = false;
        for (int i = 0; i < static_cast<int>(10.0f / kFrame); ++i) {
            hero->transform().SetPosition(Vector3(at.x, 1.0f, at.z));
            Step();
            hunted = hunted || bot.IsStalkeringPlayer();
        }
        EXPECT_TRUE(hunted) << bot.gameObject().name();
        EXPECT_LT(hero->GetCurrentHealth(), before) << bot.gameObject().name();
    };
    stay(brawler);
    stay(gunner);
    // Between the two beats, so the culler keeps both on while they die.
    hero->transform().SetPosition(Vector3(92, 1.0f, -12));
    Step();
    const int hudBefore = ui->enemiesCount;
    const int killsBefore = StoredKills();
    const std::size_t eventsBefore = Events("enemy_killed").size();
    brawler.GetDamage(100, MagicSchool::None, false);
    gunner.GetDamage(100, MagicSchool::None, false);
    StepSeconds(0.5f);
    brawler.GetDamage(100, MagicSchool::None, false);  // a blow on the dying: nothing more
    StepSeconds(2.4f);
    EXPECT_TRUE(brawlerRef && gunnerRef);
    StepSeconds(0.3f);
    EXPECT_FALSE(brawlerRef);
    EXPECT_FALSE(gunnerRef);
    EXPECT_EQ(StoredKills() - std::max(killsBefore, 0), 2);
    EXPECT_EQ(Events("enemy_killed").size(), eventsBefore + 2);
    EXPECT_LT(ui->enemiesCount, hudBefore);

    PatrollingBot& civilian = named("Hostage");
    civilian.GetDamage(1, MagicSchool::None, false);
    EXPECT_TRUE(civilian.InState<PanicBotState>());
    StepSeconds(14.5f);
    EXPECT_TRUE(civilian.InState<PatrolBotState>());

    PatrollingBot& thrown = named("Brawler C");
    hero->transform().SetPosition(Vector3(92, 0.1f, 0));
    for (int i = 0; i < 200 && !thrown.gameObject().activeInHierarchy(); ++i) Step();
    quests->events.clear();
    // Worn down, grabbed by telekinesis, carried and thrown: it lies its
    // countdown, gets up once and hunts.
    thrown.ReduceTelekinesisResistance(1000);
    ASSERT_TRUE(thrown.IsDraggable());
    Rigidbody& hand = GameObject::Create("Hand").AddComponent<Rigidbody>();
    hand.SetIsKinematic(true);
    const Vector3 from = thrown.transform().position() + Vector3(0, 2, 0);
    hand.transform().SetPosition(from);
    thrown.StartDragging(&hand);
    ASSERT_TRUE(thrown.IsInRagdoll());
    for (int i = 0; i < 50; ++i) {
        hand.transform().SetPosition(from + Vector3(0.04f * static_cast<float>(i), 0, 0));
        Step();
    }
    thrown.EndDragging();
    thrown.PushFromPlayer(300, 0);  // the spell lets go of what it held with a push
    StepSeconds(2.0f);
    ASSERT_TRUE(thrown.IsInRagdoll());  // lies on the street, counting down
    // The step it stands up in reports it (other bots of the city may get up meanwhile).
    int reported = 0;
    for (int i = 0; i < 1500 && thrown.IsInRagdoll(); ++i) {
        const int before = quests->events["OnBotGetUp"];
        Step();
        reported = quests->events["OnBotGetUp"] - before;
    }
    EXPECT_FALSE(thrown.IsInRagdoll());
    EXPECT_EQ(reported, 1);
    EXPECT_TRUE(thrown.IsPatrolBanned());
}

TEST_F(DemoCityBotsTest, TwoSeededRunsEndInOnePose) {
    auto pose = [this] {
        std::size_t hash = 0;
        for (const BotInfo& info : spawner->patrolPoints)
            if (const PatrollingBot* bot = info.patrollingBot.Get()) {
                const Vector3 p = bot->transform().position();
                for (float v : {p.x, p.y, p.z})
                    hash = hash * 1000003u ^ std::hash<long long>()(std::llround(v * 1000.0f));
            }
        return hash;
    };
    auto play = [this] {
        Random::InitState(7);
        if (PlayerController* hero = world->FindObjectOfType<PlayerController>()) {
            hero->Respawn(false);
            hero->transform().SetPosition(Vector3(84, 0.1f, 8));
        }
        StepSeconds(20.0f);
    };
    play();
    const std::size_t first = pose();
    TearDown();
    SetUp();
    play();
    EXPECT_EQ(pose(), first);
}

}  // namespace
}  // namespace sky::test
