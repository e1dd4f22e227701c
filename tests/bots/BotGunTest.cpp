// The bot gun and its projectile: the cooldown from Init, one launch per
// cooldown, the kept modifier; a flight of 1 / speed seconds at any range,
// the volumes it flies through, one hurt per projectile whatever touches the
// hero, a fast one meeting a thin target between two steps, the end of life, and a projectile that is not armed leaving the pool
// alone.
#include <gtest/gtest.h>

#include <optional>

#include "bots/BotGun.h"
#include "bots/BotProjectile.h"
#include "engine/core/Prefab.h"
#include "engine/core/WorldFind.h"
#include "engine/physics/Rigidbody.h"
#include "framework/PoolSystem.h"
#include "tests/bots/BotsTestSupport.h"

namespace sky::test {
namespace {

class BotGunTest : public BotsTest {
protected:
    void SetUp() override {
        BotsTest::SetUp();
        Boot();
        GameObject& go = GameObject::Create("Gun");
        go.SetActive(false);
        go.transform().SetPosition(Vector3(0, 1, 0));
        GameObject& muzzle = GameObject::Create("Muzzle", &go.transform());
        muzzle.transform().SetLocalPosition(Vector3(0, 0, 0.3f));
        gun = &go.AddComponent<BotGun>();
        gun->gunPoint = Ref<Transform>(&muzzle.transform());
        gun->bulletPrefab = PrefabTemplate<BotProjectile>(AssetDatabase::Load<Prefab>("prefabs/bots/BotBullet.json"));
        go.SetActive(true);
        Step();
    }

    std::vector<BotProjectile*> Flying() const { return world->FindObjectsOfType<BotProjectile>(false); }
    std::size_t Parked() const { return PoolSystem::Instance() ? PoolSystem::Instance()->ParkedCount("BotBullet") : 0; }

    // Seconds until the only flying projectile is back in the pool (nullopt: not within `limit`).
    std::optional<float> SecondsToReturn(float limit) {
        for (int frames = 1; frames * kFrame <= limit; ++frames) {
            Step();
            if (Flying().empty()) return frames * kFrame;
        }
        return std::nullopt;
    }

    BotGun* gun = nullptr;
};

TEST_F(BotGunTest, TheFirstShotWaitsOneDelayAndOneCooldownLaunchesOneProjectile) {
    gun->Init(game, ui, nullptr, 1.0f);
    EXPECT_FALSE(gun->AbleToShoot());
    gun->Shoot(Vector3(0, 1, 10), 2.5f);  // refused, yet the modifier is kept
    EXPECT_FLOAT_EQ(gun->DamageModifier(), 2.5f);
    StepSeconds(0.9f);
    gun->Shoot(Vector3(0, 1, 10), 3.0f);
    EXPECT_TRUE(Flying().empty());
    EXPECT_FLOAT_EQ(gun->DamageModifier(), 3.0f);
    StepSeconds(0.12f);
    ASSERT_TRUE(gun->AbleToShoot());
    gun->Shoot(Vector3(0, 1, 10), 1.0f);
    gun->Shoot(Vector3(0, 1, 10), 1.0f);  // the same frame
    EXPECT_EQ(Flying().size(), 1u);
    EXPECT_FLOAT_EQ(gun->ShootTimer(), gun->shootDelay);
}

TEST_F(BotGunTest, AFlightLastsOneOverSpeedSecondsAtAnyRangeAndAFarTargetIsOvershot) {
    for (float range : {3.0f, 15.0f}) {
        gun->Init(game, ui, nullptr, 1.0f);
        StepSeconds(1.1f);
        gun->Shoot(Vector3(0, 1, 0.3f + range), 1.0f);
        const std::optional<float> seconds = SecondsToReturn(5.0f);
        ASSERT_TRUE(seconds) << range;
        EXPECT_NEAR(*seconds, 1.0f / 3.0f, 0.05f) << range;  // speed 3
    }
    // 100 m at speed 3 is 6 m a step: it passes the arrival radius and flies on for its life.
    gun->Init(game, ui, nullptr, 1.0f);
    StepSeconds(1.1f);
    gun->Shoot(Vector3(0, 1, 100.3f), 1.0f);
    const std::optional<float> seconds = SecondsToReturn(5.0f);
    ASSERT_TRUE(seconds);
    EXPECT_NEAR(*seconds, 3.0f, 0.05f);
    EXPECT_EQ(Parked(), 1u);
}

TEST_F(BotGunTest, TriggersBotsAndObstaclesAreFlownThroughAndTheHeroIsHurtOnceByEachProjectile) {
    TestPlayerController& hero = Hero(Vector3(0, 0, 8));
    // A second collider of the hero across the path, on its own body.
    GameObject& shield = GameObject::Create("Shield", &hero.transform());
    shield.transform().SetLocalPosition(Vector3(0, 1, -0.6f));
    shield.AddComponent<BoxCollider>().SetSize(Vector3(1, 1, 0.4f));
    shield.AddComponent<Rigidbody>().SetIsKinematic(true);
    float z = 2;
    for (const char* tag : {"Trigger", "Enemy", "Obstacle"})
        Block(tag, Vector3(0, 1, z++), Vector3(2, 2, 0.2f), "Default").SetTag(tag);
    gun->Init(game, ui, nullptr, 1.0f);
    StepSeconds(1.1f);
    gun->Shoot(hero.transform().position() + Vector3(0, 1, 0), 2.0f);
    ASSERT_TRUE(SecondsToReturn(1.0f));
    EXPECT_EQ(hero.log.Named("GetDamage"), (std::vector<std::string>{"GetDamage(6, None, false)"}));  // 3 x 2

    Block("Wall", Vector3(0, 1, 6.0f), Vector3(2, 2, 0.2f), "Wall");  // untagged: ends the flight
    StepSeconds(1.1f);
    gun->Shoot(hero.transform().position() + Vector3(0, 1, 0), 2.0f);
    ASSERT_TRUE(SecondsToReturn(1.0f));
    EXPECT_EQ(hero.log.Count("GetDamage"), 1);
    EXPECT_EQ(Parked(), 1u);
}

TEST_F(BotGunTest, AFastProjectileMeetsAThinTargetItWouldStepOver) {
    // Aimed 60 m away at speed 3, it travels 3.6 m a step: a 5 cm pane at z 20 lies
    // between two of its positions (18.3 and 21.9).
    struct Case {
        const char* what;
        bool wallFirst;   // an untagged pane just before the hero's
        int heroHurt;
    };
    for (const Case& c : {Case{"the hero's pane", false, 1}, Case{"a wall before it", true, 0}}) {
        SCOPED_TRACE(c.what);
        TestPlayerController& hero = Hero(Vector3(5, 0, 20));  // his capsule is off the line
        GameObject& pane = GameObject::Create("Pane", &hero.transform());
        pane.transform().SetLocalPosition(Vector3(-5, 1, 0));
        pane.AddComponent<BoxCollider>().SetSize(Vector3(2, 2, 0.05f));
        pane.AddComponent<Rigidbody>().SetIsKinematic(true);
        GameObject& obstacle = Block("Obstacle", Vector3(0, 1, 19.0f), Vector3(2, 2, 0.05f), "Default");
        obstacle.SetTag("Obstacle");  // flown through
        GameObject* wall = c.wallFirst ? &Block("Wall", Vector3(0, 1, 19.5f), Vector3(2, 2, 0.05f)) : nullptr;
        gun->Init(game, ui, nullptr, 1.0f);
        StepSeconds(1.1f);
        gun->Shoot(Vector3(0, 1, 60.3f), 1.0f);
        const std::optional<float> seconds = SecondsToReturn(1.0f);
        ASSERT_TRUE(seconds);  // stopped at the pane, not at the end of its 3 s life
        EXPECT_LT(*seconds, 0.2f);
        EXPECT_EQ(hero.log.Count("GetDamage"), c.heroHurt);
        Destroy(&hero.gameObject());
        Destroy(&obstacle);
        if (wall) Destroy(wall);
        Step();
    }
}

TEST_F(BotGunTest, AProjectileThatIsNotArmedNeverGoesBackToThePool) {
    BotProjectile* spare = PoolSystem::GetInstance(gun->bulletPrefab);  // taken, not launched
    ASSERT_NE(spare, nullptr);
    spare->HitSomething();
    spare->DeinitArrow();
    EXPECT_TRUE(spare->gameObject().activeSelf());
    EXPECT_EQ(Parked(), 0u);

    spare->Init(Vector3(0, 1, 50), Vector3(0, 1, 0), game, ui, nullptr, 1.0f);
    spare->HitSomething();
    EXPECT_FALSE(spare->IsArmed());
    EXPECT_EQ(Parked(), 1u);
    spare->HitSomething();  // a second contact reported in the same step
    EXPECT_EQ(Parked(), 1u);
    EXPECT_EQ(PoolSystem::GetInstance(gun->bulletPrefab), spare);
}

}  // namespace
}  // namespace sky::test
