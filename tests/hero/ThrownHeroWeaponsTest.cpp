// The thrown hero weapons: the spawner family (one, two, a bolt, a fan), the
// blade's aim, sticking on triggers and collisions but never on the hero,
// the return to the pool, and the hero's bolt flight and single strike.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "hero/BatarangControl.h"
#include "hero/CapShieldControl.h"
#include "hero/MultiplyProjectileSpawn.h"
#include "hero/PlayerProjectile.h"
#include "hero/SuperheroDoubleBulletSpawn.h"
#include "hero/SuperheroProjectileSpawn.h"
#include "hero/ThorHammerControl.h"
#include "tests/hero/ThrownHeroWeaponsSupport.h"

namespace sky::test {
namespace {

constexpr const char* kBlade = "prefabs/weapons/Batarang.json";
constexpr const char* kShield = "prefabs/weapons/StarShield.json";
constexpr const char* kHammer = "prefabs/weapons/StormHammer.json";
constexpr const char* kBolt = "prefabs/weapons/HeroBolt.json";

// Every row gets a fresh world and counts straight after one throw, before a frame passes. The
// hero is told once per throw, not once per weapon: two shields or nine bolts still make one call.
TEST_F(ThrownWeaponsTest, EachSpawnerThrowsItsWeaponsAndAllButTheBoltTellTheHero) {
    struct Case {
        const char* what;
        int weapons;  // live thrown weapons after the throw
        int bolts;    // armed bolts after the throw
        int told;
    };
    // The fan at the sky finds nothing to aim at and makes no bolts, yet the hero is told. With no
    // matching row nothing is thrown and nothing is told.
    const Case cases[] = {{"single", 1, 0, 1}, {"double", 2, 0, 1}, {"bolt", 0, 1, 0},
                          {"fan on a wall", 0, 9, 1}, {"fan at the sky", 0, 0, 1}, {"no row", 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The old world goes with its objects, and the registry is reset so that no system from
        // the previous row is found. BootHero then sets hero and camera anew, as both still point
        // into the old world.
        world = std::make_unique<World>();
        world->SetFrameDelta(kFrame);
        SystemsManager::ResetRegistry();
        BootHero();
        const std::string what = c.what;
        if (what != "fan at the sky") MakeWall("Wall", Vector3(0, 1.6f, 20), Vector3(30, 10, 1));
        SuperheroBulletSpawn* spawner = nullptr;
        if (what == "single" || what == "no row")
            spawner = &MakeSpawner<SuperheroBulletSpawn>([&](SuperheroBulletSpawn& s) {
                // The "no row" case asks for the hammer, while the rows hold only a shield and a
                // blade.
                s.requiredBullet = what == "single" ? BulletSuperheroType::BatmansBatarang : BulletSuperheroType::ThorHammer;
                s.allBullets = {Row(BulletSuperheroType::CapAmericaShield, kShield),
                                Row(BulletSuperheroType::BatmansBatarang, kBlade)};
            });
        else if (what == "double")
            spawner = &MakeSpawner<SuperheroDoubleBulletSpawn>([&](SuperheroDoubleBulletSpawn& s) {
                s.requiredBullet = BulletSuperheroType::CapAmericaShield;
                s.allBullets = {Row(BulletSuperheroType::CapAmericaShield, kShield)};
            });
        else if (what == "bolt")
            spawner = &MakeSpawner<SuperheroProjectileSpawn>(
                [&](SuperheroProjectileSpawn& s) { s.playerProjectile = Template<PlayerProjectile>(kBolt); });
        else
            spawner = &MakeSpawner<MultiplyProjectileSpawn>([&](MultiplyProjectileSpawn& s) {
                s.playerProjectile = Template<PlayerProjectile>(kBolt);
                s.targetLayers = LayerMask(LayerMask::GetMask("Default"));
            });
        spawner->SpawnBullet();
        int armed = 0;
        for (PlayerProjectile* b : Active<PlayerProjectile>()) armed += b->IsArmed() ? 1 : 0;
        // Searching by the base class finds blades and shields alike. Bolts are not of that class
        // and are counted by the loop above.
        EXPECT_EQ(static_cast<int>(Active<SuperheroThrownWeapon>().size()), c.weapons);
        EXPECT_EQ(armed, c.bolts);
        EXPECT_EQ(HeroTold(), c.told);
    }
}

// The hero is turned so that a fan laid along the world's x axis would fail. The wall's near face
// is at x = 19.5, and bolt i aims at z = 4 - i, so bolt 0 is at 4, bolt 4 at the centre and bolt 8
// at -4.
TEST_F(ThrownWeaponsTest, TheFanAimsNineBoltsOneMetreApartAlongTheHerosRightLeftToRight) {
    BootHero();
    hero->transform().SetEulerAngles(Vector3(0, 90, 0));  // facing +X, right is -Z
    MakeWall("Wall", Vector3(20, 1.6f, 0), Vector3(1, 10, 30));
    auto& fan = MakeSpawner<MultiplyProjectileSpawn>([&](MultiplyProjectileSpawn& s) {
        s.playerProjectile = Template<PlayerProjectile>(kBolt);
        s.targetLayers = LayerMask(LayerMask::GetMask("Default"));
    });
    fan.SpawnBullet();
    std::vector<PlayerProjectile*> bolts = Active<PlayerProjectile>();
    // The bolts are put in order of instance id, so that the index stands for the order in which
    // they were made.
    std::sort(bolts.begin(), bolts.end(),
              [](const PlayerProjectile* a, const PlayerProjectile* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    ASSERT_EQ(bolts.size(), 9u);
    for (int i = 0; i < 9; ++i) {
        const Vector3 p = bolts[static_cast<std::size_t>(i)]->PointToMove();
        EXPECT_NEAR(p.x, 19.5f, 1e-3f);
        EXPECT_NEAR(p.y, 1.6f, 1e-3f);
        EXPECT_NEAR(p.z, 4.0f - static_cast<float>(i), 1e-3f) << "bolt " << i << ": left to right";
    }
}

TEST_F(ThrownWeaponsTest, TheBladeFliesAtTheCrosshairPointOrAlongTheHerosForwardWhenNothingIsThere) {
    BootHero();
    auto& spawner = MakeSpawner<SuperheroBulletSpawn>([&](SuperheroBulletSpawn& s) {
        s.allBullets = {Row(BulletSuperheroType::BatmansBatarang, kBlade)};
    });
    // Nothing within 25 m ahead of the camera; the hero turned to +X but the camera kept looking +Z.
    camera->transform().SetParent(nullptr, true);
    // The hero now faces +X and the camera still +Z, so the blade's direction tells which of the
    // two it followed.
    hero->transform().SetEulerAngles(Vector3(0, 90, 0));
    spawner.SpawnBullet();
    BatarangControl* blade = Active<BatarangControl>().at(0);
    const Vector3 v = blade->body->velocity();
    EXPECT_NEAR(v.normalized().x, 1.0f, 1e-3f) << "along the hero's forward";

    TestHittable& target = MakeTarget("Target", Vector3(0, 1.6f, 10));
    Step();
    spawner.SpawnBullet();
    // Active lists the oldest first, so the last entry is the blade just thrown.
    BatarangControl* second = Active<BatarangControl>().back();
    ASSERT_NE(second, blade);
    // The target's near face is at z = 9.5. The direction is taken from the blade's own position,
    // because it starts at a spawn point beside the camera's line.
    const Vector3 expected = (Vector3(0, 1.6f, 9.5f) - second->transform().position()).normalized();
    const Vector3 dir = second->body->velocity().normalized();
    EXPECT_NEAR(Vector3::Dot(dir, expected), 1.0f, 1e-3f);
    EXPECT_NEAR(second->body->velocity().magnitude(), second->movingSpeed, 1e-2f) << "one impulse of movingSpeed";

    // It spins a fixed angle each step, strikes, sticks and returns 3 s later.
    const Quaternion before = second->transform().rotation();
    Step();
    EXPECT_NEAR(Quaternion::Angle(before, second->transform().rotation()), 60.0f, 0.5f);
    // The bound of 100 frames, 2 s, ends the loop even if the blade never strikes.
    for (int i = 0; i < 100 && second->IsLaunched(); ++i) Step();
    EXPECT_EQ(target.log.Count("GetDamage"), 1);
    // The damage is not one fixed value, so it is checked as a range from 5 to 12.
    EXPECT_GE(target.damageTaken, 5.0f);
    EXPECT_LE(target.damageTaken, 12.0f);
    EXPECT_FALSE(second->IsLaunched());
    EXPECT_TRUE(second->body->isKinematic());
    EXPECT_EQ(second->transform().parent(), &target.transform());
    EXPECT_TRUE(second->particleCollision->isPlaying());
    // The two waits stand on either side of the 3 s: still out after 2.9 s, parked after 3.1 s.
    StepSeconds(2.9f);
    EXPECT_FALSE(PoolSystem::Instance()->IsParked(*second));
    StepSeconds(0.2f);
    EXPECT_TRUE(PoolSystem::Instance()->IsParked(*second));
}

// The first part sends a hammer through a trigger tagged Player and into a plain trigger volume
// behind it. The second part drives a solid shield into a solid wall that could take damage, to
// show that a collision only sticks.
TEST_F(ThrownWeaponsTest, WeaponsStickOnTriggersAndSolidsWithDamageOnlyFromAHittablesOwnTrigger) {
    BootHero();
    TestHittable& guard = MakeTarget("Guard", Vector3(0, 1.6f, 4), Vector3(1, 1, 1), "Player");
    guard.GetComponent<BoxCollider>()->SetIsTrigger(true);
    GameObject& volume = MakeWall("Volume", Vector3(0, 1.6f, 8), Vector3(4, 4, 1), true);
    auto& spawner = MakeSpawner<SuperheroBulletSpawn>([&](SuperheroBulletSpawn& s) {
        s.requiredBullet = BulletSuperheroType::ThorHammer;
        s.allBullets = {Row(BulletSuperheroType::ThorHammer, kHammer)};
    });
    spawner.SpawnBullet();
    ThorHammerControl* hammer = Active<ThorHammerControl>().at(0);
    // Without gravity the hammer keeps its height on the way to the volume 8 m ahead.
    hammer->body->SetUseGravity(false);
    EXPECT_EQ(hammer->transform().rotation(), hero->transform().rotation()) << "turned as the hero";
    StepSeconds(1.0f);
    EXPECT_EQ(guard.log.Count("GetDamage"), 0) << "nothing tagged Player is touched";
    EXPECT_EQ(hammer->transform().parent(), &volume.transform()) << "stuck on the plain volume";
    EXPECT_FALSE(hammer->IsLaunched());

    // A solid shield hitting a solid hittable wall sticks to it without damage.
    TestHittable& wall = MakeTarget("HittableWall", Vector3(0, 1.6f, -6), Vector3(6, 6, 1));
    // This shield is built by hand with a solid sphere, so that it meets the wall as a collision
    // and not as a trigger. Its body and transform are set before it wakes.
    GameObject& shieldObject = GameObject::Create("Shield");
    shieldObject.SetActive(false);
    shieldObject.transform().SetPosition(Vector3(0, 1.6f, -2));
    Rigidbody& body = shieldObject.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    shieldObject.AddComponent<SphereCollider>().SetRadius(0.3f);
    CapShieldControl& shield = shieldObject.AddComponent<CapShieldControl>();
    shield.body = Ref<Rigidbody>(&body);
    shield.transformComponent = Ref<Transform>(&shieldObject.transform());
    shieldObject.SetActive(true);
    // The camera is the hero's child and turns with it, so both now face the wall, whose near face
    // is at z = -5.5.
    hero->transform().SetEulerAngles(Vector3(0, 180, 0));
    shield.Launch(camera, ui);
    const Vector3 e = shield.transform().eulerAngles();
    EXPECT_NEAR(e.x, 90.0f, 1e-2f);
    StepSeconds(1.0f);
    EXPECT_EQ(wall.log.Count("GetDamage"), 0);
    EXPECT_EQ(shield.transform().parent(), &wall.transform());
    EXPECT_TRUE(body.isKinematic());
}

// Covering 20 m in a third of a second is 60 m/s, or 1.2 m a frame. That gives 19.2 m after 16
// frames, 20.4 m after 17 and 32.4 m after 27.
TEST_F(ThrownWeaponsTest, ABoltAimedTwentyMetresAwayAtSpeedThreeGetsThereInAThirdOfASecondAndFliesOn) {
    BootHero();
    PlayerProjectile* bolt = PoolSystem::GetInstance(Template<PlayerProjectile>(kBolt));
    ASSERT_NE(bolt, nullptr);
    // The aim point comes first and the start second. At y = 100 the path is clear of everything
    // around the hero.
    bolt->Init(Vector3(0, 100, 20), Vector3(0, 100, 0), game, ui, nullptr, 1.0f);
    Step(16);
    EXPECT_LT(bolt->transform().position().z, 20.0f);
    Step();  // 0.34 s
    EXPECT_NEAR(bolt->transform().position().z, 20.4f, 1e-3f);
    Step(10);
    EXPECT_NEAR(bolt->transform().position().z, 32.4f, 1e-2f) << "no arrival stop";
    EXPECT_TRUE(bolt->IsArmed());
}

// The twin tagged Player stands in the path at z = 3 and must be passed. The two targets behind it
// overlap and both begin at z = 9.5, so the bolt meets them together and may strike only one.
TEST_F(ThrownWeaponsTest, ABoltFliesThroughTheHeroAndStrikesOnceWhenTwoTargetsMeetItInOneStep) {
    BootHero();
    TestHittable& heroTwin = MakeTarget("HeroTwin", Vector3(0, 100, 3), Vector3(1, 1, 1), "Player");
    TestHittable& first = MakeTarget("First", Vector3(-0.1f, 100, 10), Vector3(1, 1, 1));
    TestHittable& second = MakeTarget("Second", Vector3(0.1f, 100, 10), Vector3(1, 1, 1));
    PlayerProjectile* bolt = PoolSystem::GetInstance(Template<PlayerProjectile>(kBolt));
    bolt->Init(Vector3(0, 100, 20), Vector3(0, 100, 0), game, ui, nullptr, 1.0f);
    // In 0.3 s an unhindered bolt would cover 18 m, well past both boxes, so a second strike would
    // have had time to happen.
    StepSeconds(0.3f);
    EXPECT_EQ(heroTwin.log.Count("GetDamage"), 0);
    EXPECT_EQ(first.log.Count("GetDamage") + second.log.Count("GetDamage"), 1);
    // Which of the two is struck is left open; the sum shows that the damage of 6 was dealt once.
    EXPECT_FLOAT_EQ(first.damageTaken + second.damageTaken, 6.0f);
    EXPECT_FALSE(bolt->IsArmed());
    EXPECT_EQ(PoolSystem::Instance()->ParkedCount("HeroBolt"), 1u);
}

}  // namespace
}  // namespace sky::test
