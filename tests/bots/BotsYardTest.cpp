// The bots' yard played headless with the services and a scripted hero: it
// loads without a warning, the HUD enemy count follows the culler as the
// hero walks, a gun bot's shots cost the hero 3 x the modifier each and
// every projectile goes back to the pool once, and a bot killed and removed
// raises the stored kill count by one with one "enemy_killed" event.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "bots/BotGun.h"
#include "bots/BotProjectile.h"
#include "bots/BotsActiveController.h"
#include "engine/core/SceneManager.h"
#include "engine/core/WorldFind.h"
#include "engine/log/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "framework/PoolSystem.h"
#include "tests/bots/BotsTestSupport.h"

namespace sky::test {
namespace {

class BotsYardTest : public BotsTest {
protected:
    void SetUp() override {
        BotsTest::SetUp();
        Boot();
        LogCapture log;
        yard = world->System<SceneManager>().LoadScene("BotsYard", LoadSceneMode::Additive);
        for (const LogLine& line : log.Lines())
            if (line.level >= LogLevel::Warning) loadProblems += line.text + "\n";
        ASSERT_NE(yard, nullptr) << world->System<SceneManager>().lastError();
        // The scripted hero takes the place of the level's one, with a body that projectiles touch.
        PlayerController* levelHero = world->FindObjectOfType<PlayerController>();
        ASSERT_NE(levelHero, nullptr);
        GameObject& body = levelHero->gameObject();
        world->DestroyImmediate(levelHero);
        CapsuleCollider& capsule = body.AddComponent<CapsuleCollider>();
        capsule.SetHeight(1.8f);
        hero = &body.AddComponent<TestPlayerController>();
        game->hero = Ref<PlayerController>(hero);
        culler = world->FindObjectOfType<BotsActiveController>();
        ASSERT_NE(culler, nullptr);
        Step();
    }

    // A listed bot, switched on or off.
    PatrollingBot& Named(const std::string& name) const {
        for (const Ref<Transform>& t : culler->allNpc)
            if (t && t->gameObject().name() == name)
                if (PatrollingBot* bot = t->gameObject().GetComponent<PatrollingBot>()) return *bot;
        throw std::runtime_error("no bot " + name);
    }

    // The listed bots the culler keeps on for the hero's position.
    int InReach() const {
        int n = 0;
        const float r2 = culler->distanceNpcActivation * culler->distanceNpcActivation;
        for (const Ref<Transform>& t : culler->allNpc)
            if (t && (t->position() - hero->transform().position()).sqrMagnitude() < r2) ++n;
        return n;
    }

    Scene* yard = nullptr;
    std::string loadProblems;
    TestPlayerController* hero = nullptr;
    BotsActiveController* culler = nullptr;
};

TEST_F(BotsYardTest, TheHudCountFollowsTheCullerAsTheHeroWalks) {
    EXPECT_EQ(loadProblems, "");
    ASSERT_EQ(culler->allNpc.size(), 6u);
    EXPECT_EQ(InReach(), 5);  // the far walker is switched off at the first step
    EXPECT_FALSE(Named("Far Walker").gameObject().activeSelf());
    EXPECT_EQ(ui->enemiesCount, 5);
    for (float z : {20.0f, 40.0f, 60.0f, 0.0f}) {
        hero->transform().SetPosition(Vector3(0, 1, z));
        StepSeconds(2.1f);
        EXPECT_EQ(ui->enemiesCount, InReach()) << "hero at z " << z;
        EXPECT_EQ(static_cast<int>(enemies->ActiveEnemies().size()), InReach());
    }
}

TEST_F(BotsYardTest, AGunBotsShotsCostTheHeroThreeTimesTheModifierAndEveryProjectileReturnsOnce) {
    BotGun* gun = Named("Gunner A").botGun.Get();
    ASSERT_NE(gun, nullptr);
    const Vector3 aim = hero->transform().position() + Vector3(0, 0.5f, 0);
    std::set<BotProjectile*> bullets;
    for (int shot = 0; shot < 3; ++shot) {
        StepSeconds(1.05f);
        ASSERT_TRUE(gun->AbleToShoot());
        gun->Shoot(aim, 1.5f);
        for (BotProjectile* b : world->FindObjectsOfType<BotProjectile>(false)) bullets.insert(b);
        StepSeconds(0.6f);
        EXPECT_TRUE(world->FindObjectsOfType<BotProjectile>(false).empty());
    }
    EXPECT_EQ(hero->log.Named("GetDamage"), (std::vector<std::string>(3, "GetDamage(4.5, None, false)")));
    EXPECT_EQ(PoolSystem::Instance()->ParkedCount("BotBullet"), bullets.size());
    for (BotProjectile* b : bullets) EXPECT_FALSE(b->IsArmed());
}

TEST_F(BotsYardTest, ABotKilledAndRemovedCountsOneKillWithOneEvent) {
    const int before = ui->enemiesCount;
    PatrollingBot& brawler = Named("Brawler A");
    Transform* brawlerTransform = &brawler.transform();
    brawler.currentHealth = 0;  // killed (its dying state removes it 3 s later)
    StepSeconds(3.0f);
    brawler.DeactivateBot();
    Step();
    EXPECT_EQ(StoredKills(), 1);
    EXPECT_EQ(Events("enemy_killed"), (std::vector<std::string>{"enemy_killed(enemies_count:int=1, enemy_name:string=Brawler)"}));
    EXPECT_EQ(ui->enemiesCount, before - 1);
    for (const Ref<Transform>& t : culler->allNpc) EXPECT_NE(t.Get(), brawlerTransform);
    StepSeconds(5.0f);
    EXPECT_EQ(StoredKills(), 1);
}

}  // namespace
}  // namespace sky::test
