// Damage streams and spikes: the muzzle's line of sight, whom each mask
// lets through, a switch charged twice a tick, the knock-back pass and its
// limits, the stream's own lifetime; spikes on a bot, the hero and a prop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hero/DamageParticle.h"
#include "hero/IceCube.h"
#include "hero/SpikeDamage.h"
#include "tests/hero/WeaponsTestSupport.h"
#include "world/BaseDestructibleProps.h"
#include "world/DamageActivator.h"
#include "world/FillCube.h"

namespace sky::test {
namespace {

// Puts an owner and a Water weapon in the world, with the muzzle at the origin one metre up.
// Streams, bots and walls are placed ahead of it along z, so a test reads as a straight shot from
// z = 0.
class DamageParticleTest : public WeaponsTest {
protected:
    void SetUp() override {
        WeaponsTest::SetUp();
        BootWeapons();
        MakeOwner();
        weapon = &MakeWeapon(MakeInfo("Water"));
        weapon->muzzleTransform->SetPosition(Vector3(0, 1, 0));
    }

    // A stream volume ahead of the muzzle (8 x 4 x 6 m around z = 4),
    // playing for the weapon.
    DamageParticle& MakeStream(DamageMask mask, float explosionRadius = 0) {
        // The object stays off while it is built, so its enabling finds the collider and the
        // settings in place.
        GameObject& go = GameObject::Create("Stream");
        go.SetActive(false);
        go.transform().SetPosition(Vector3(0, 1, 4));
        go.AddComponent<Rigidbody>().SetIsKinematic(true);
        BoxCollider& box = go.AddComponent<BoxCollider>();
        box.SetIsTrigger(true);
        // Around the centre (0, 1, 4) this covers x from -4 to 4, y from -1 to 3 and z from 1 to
        // 7. The muzzle at z = 0 lies outside it.
        box.SetSize(Vector3(8, 4, 6));
        DamageParticle& s = go.AddComponent<DamageParticle>();
        // Equal bounds leave no room for a random amount, so the tests can compare whole log
        // lines.
        s.damageMin = s.damageMax = 2;
        s.damagePeriod = 0.5f;
        s.damageMask = mask;
        s.magicSchool = MagicSchool::Water;
        s.explosionForce = 40;
        s.obstaclesMask = LayerMask(LayerMask::GetMask("Wall"));
        go.SetActive(true);
        s.explosionRadius = explosionRadius;  // after the knock-back of its enabling
        Step();
        s.SetWeaponController(weapon);
        s.Play();
        return s;
    }

    // A telekinetic body on the "Enemy" layer for the knock-back.
    TestTelekineticBody& Body(const std::string& name, const Vector3& at) {
        TestTelekineticBody& b = MakeTarget<TestTelekineticBody>(name, at);
        b.gameObject().SetLayer(LayerMask::NameToLayer("Enemy"));
        return b;
    }

    WeaponController* weapon = nullptr;
};

// The wall fills z from 1.85 to 2.15, between the muzzle at 0 and the bot at 5. The bot is inside
// the volume all the time, so only the line of sight can spare it.
TEST_F(DamageParticleTest, AWallOnTheObstaclesMaskHidesATargetFromTheMuzzle) {
    TestBot& bot = MakeBot(Vector3(0, 1, 5));
    GameObject& wall = MakeBox("Wall", "Wall", Vector3(0, 1, 2), Vector3(6, 4, 0.3f));
    DamageParticle& stream = MakeStream(DamageMask::Enemies, 2);
    // A second is two damage periods, so the zero below is not just a gap between ticks.
    StepSeconds(1.0f);
    EXPECT_EQ(bot.log.Count("GetDamage") + bot.log.Count("Push"), 0);  // no damage, no knock-back
    Destroy(&wall);
    // A tenth of a second is less than the half-second period, so one hit at most fits in.
    StepSeconds(0.1f);
    EXPECT_EQ(bot.log.Named("GetDamage"), std::vector<std::string>{"GetDamage(2, Water, true)"});
    EXPECT_TRUE(stream.Cooldowns().Find(bot));
}

// The table holds only the targets whose answer changes with the mask. The prop, the cube, the ice
// and the switch are expected to be hit in each case, so they have no column.
TEST_F(DamageParticleTest, EachMaskPassesItsTargetsAndTheEnvironmentAlwaysPasses) {
    struct Case {
        DamageMask mask;
        bool bot, hero, plain;
    };
    const Case cases[] = {{DamageMask::Enemies, true, false, false},
                          {DamageMask::Player, false, true, false},
                          {DamageMask::Everyone, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumName(c.mask));
        // Each mask gets a fresh world. Tearing down before setting up keeps the pairs balanced,
        // as the framework has already run one SetUp and will run the last TearDown.
        TearDown();
        SetUp();
        // The targets stand a metre apart from x = -3 to 3, all within the eight-metre width of
        // the volume.
        TestBot& bot = MakeBot(Vector3(-3, 1, 4));
        owner->transform().SetPosition(Vector3(-2, 0, 4));
        owner->gameObject().AddComponent<BoxCollider>();
        TestHittable& plain = MakeTarget("Plain", Vector3(-1, 1, 4));
        // These four keep their real class under the recorder. The plain target has none of those
        // classes and passes only with Everyone.
        auto& prop = MakeTarget<RecordingHittable<BaseDestructibleProps>>("Prop", Vector3(0, 1, 4));
        auto& cube = MakeTarget<RecordingHittable<FillCube>>("Cube", Vector3(1, 1, 4));
        auto& ice = MakeTarget<RecordingHittable<IceCube>>("Ice", Vector3(2, 1, 4));
        auto& lever = MakeTarget<RecordingHittable<DamageActivator>>("Switch", Vector3(3, 1, 4));
        MakeStream(c.mask);
        // Shorter than one period, so each count is that of a single tick.
        StepSeconds(0.1f);
        EXPECT_EQ(bot.log.Count("GetDamage"), c.bot ? 1 : 0);
        EXPECT_EQ(owner->log.Count("GetDamage"), c.hero ? 1 : 0);
        EXPECT_EQ(plain.log.Count("GetDamage"), c.plain ? 1 : 0);
        for (const CallLog* log : {&prop.log, &cube.log, &ice.log}) EXPECT_EQ(log->Count("GetDamage"), 1);
        // A switch charges twice a tick, with the same amount.
        EXPECT_EQ(lever.log.Named("GetDamage"),
                  (std::vector<std::string>{"GetDamage(2, Water, true)", "GetDamage(2, Water, true)"}));
    }
}

TEST_F(DamageParticleTest, WithoutAWeaponControllerAStreamHasNoMuzzleAndDealsNothing) {
    TestBot& bot = MakeBot(Vector3(0, 1, 5));
    DamageParticle& stream = MakeStream(DamageMask::Enemies);
    // No step runs between the Play in MakeStream and this line, so the stream never ticks with a
    // weapon. The bot stands where the wall test sees it hit, which leaves the missing muzzle as
    // the reason for the zero.
    stream.SetWeaponController(nullptr);
    StepSeconds(1.0f);
    EXPECT_EQ(bot.log.Count("GetDamage"), 0);
}

// Calls Explode directly with chosen centres. The blast has no collider, so no volume damage mixes
// into the counts.
TEST_F(DamageParticleTest, TheKnockBackExaminesAtMostItsTargetsAndEndsAtTheFirstStillCooling) {
    GameObject& go = GameObject::Create("Blast");
    go.SetActive(false);
    DamageParticle& blast = go.AddComponent<DamageParticle>();
    blast.damageMin = blast.damageMax = 3;
    blast.explosionRadius = 20;
    blast.explosionForce = 40;
    blast.maxExplosionTargets = 5;
    // Enabling with a radius knocks back too. Here that pass is a hundred metres from the targets'
    // places, and they are not made yet.
    go.transform().SetPosition(Vector3(0, 0, -100));
    go.SetActive(true);
    std::vector<TestTelekineticBody*> bodies;
    for (int i = 0; i < 7; ++i)
        bodies.push_back(&Body("Body" + std::to_string(i), Vector3(static_cast<float>(i + 1), 0, 0)));
    // Nine metres from the origin, behind all seven bodies, so the limit of five keeps the passes
    // around the origin from reaching it.
    TestHittable& plain = MakeTarget("Plain", Vector3(0, 0, 9));
    plain.gameObject().SetLayer(LayerMask::NameToLayer("Enemy"));
    // The counts add up over the whole test, so each expected list includes the pushes of the
    // earlier blasts.
    const auto pushes = [&bodies] {
        std::vector<int> out;
        for (const TestTelekineticBody* b : bodies) out.push_back(b->log.Count("Push"));
        return out;
    };

    blast.Explode(Vector3::zero());
    EXPECT_EQ(pushes(), (std::vector<int>{1, 1, 1, 1, 1, 0, 0}));  // the five nearest
    EXPECT_EQ(bodies[0]->log.Named("Push").front(), "Push(40, (0.00, 0.00, 0.00), 20, 3, 3, null)");
    blast.Explode(Vector3::zero());
    EXPECT_EQ(pushes(), (std::vector<int>{1, 1, 1, 1, 1, 0, 0}));  // the nearest still cools: nothing

    StepSeconds(0.3f);  // the cooldowns are over
    blast.explosionRadius = 0.5f;
    blast.Explode(Vector3(3, 0, 0));  // only the third body in reach
    blast.explosionRadius = 20;
    ASSERT_EQ(pushes(), (std::vector<int>{1, 1, 2, 1, 1, 0, 0}));
    // Bodies one and two are free again and rise to 2. The third was pushed a moment ago and ends
    // the pass, so the fourth and fifth stay at 1 although they are free. Skipping the cooling
    // body instead of stopping would give 2 for them as well.
    blast.Explode(Vector3::zero());
    EXPECT_EQ(pushes(), (std::vector<int>{2, 2, 2, 1, 1, 0, 0}));  // ends at the third

    StepSeconds(0.3f);
    // Centred on the plain target, so it comes first. The bodies are in the radius too, the
    // nearest about 9.06 m away.
    blast.Explode(Vector3(0, 0, 9));  // a target that is not telekinetic takes a plain hit
    EXPECT_EQ(plain.log.Named("GetDamage"), std::vector<std::string>{"GetDamage(3, None, false)"});
}

TEST_F(DamageParticleTest, EveryEnablingWithARadiusKnocksBackAroundTheStream) {
    TestTelekineticBody& body = Body("Body", Vector3(0, 1, 5));
    GameObject& go = GameObject::Create("Burst");
    go.SetActive(false);
    go.transform().SetPosition(Vector3(0, 1, 4));
    DamageParticle& burst = go.AddComponent<DamageParticle>();
    burst.explosionRadius = 3;
    // The waits of 0.2 s outlast this period. Otherwise the body could still be cooling at the
    // next enabling and the push would be missing for that reason.
    burst.damagePeriod = 0.1f;
    go.SetActive(true);
    // No step has run since SetActive, so the push happens inside the enabling itself.
    EXPECT_EQ(body.log.Count("Push"), 1);
    StepSeconds(0.2f);
    go.SetActive(false);
    go.SetActive(true);
    EXPECT_EQ(body.log.Count("Push"), 2);
    // The cooldown is waited out again, so the count that stays at 2 is due to the zero radius
    // alone.
    burst.explosionRadius = 0;
    StepSeconds(0.2f);
    go.SetActive(false);
    go.SetActive(true);
    EXPECT_EQ(body.log.Count("Push"), 2);
}

TEST_F(DamageParticleTest, APlayWithALifetimeStopsByItselfAndSwitchesTheVolume) {
    DamageParticle& stream = MakeStream(DamageMask::Enemies);
    Collider& volume = *stream.GetComponent<Collider>();
    // MakeStream has already started the stream, so it is stopped first to show the volume going
    // off and on.
    stream.Stop();
    EXPECT_FALSE(volume.enabled());
    stream.lifetime = 0.5f;
    stream.Play();
    EXPECT_TRUE(volume.enabled());
    // A tenth of a second over the lifetime, with no call to Stop.
    StepSeconds(0.6f);
    EXPECT_FALSE(volume.enabled());
}

class SpikeDamageTest : public WeaponsTest {
protected:
    void SetUp() override {
        WeaponsTest::SetUp();
        BootWeapons();
        GameObject& go = GameObject::Create("Spikes");
        go.AddComponent<BoxCollider>().SetIsTrigger(true);
        // Reaches from x = -2 to 2, so targets at -1 and 1 are both inside, one on each side of
        // the middle line.
        go.GetComponent<BoxCollider>()->SetSize(Vector3(4, 1, 1));
        spikes = &go.AddComponent<SpikeDamage>();
        // Also the window in which a target is hurt once: a second hit comes only after it has run
        // out.
        spikes->pushTime = 1.0f;
        spikes->pushDistance = 3.0f;
        // Only the crate shows this amount. The bot and the hero lose a share of their health
        // instead.
        spikes->damageAmount = 7.0f;
        spikes->magicSchool = MagicSchool::None;
    }

    SpikeDamage* spikes = nullptr;
};

// From 80 health half is 40, dealt as the hit. Half of the 40 left is 20, which goes into the push
// as its damage, the fourth value logged.
TEST_F(SpikeDamageTest, ABotLosesHalfItsHealthAndIsPushedWithHalfTheRest) {
    TestBot& bot = MakeBot(Vector3(1, 0, 0));
    bot.currentHealth = 80;
    Step(2);
    EXPECT_EQ(bot.log.Named("GetDamage"), std::vector<std::string>{"GetDamage(40, None, false)"});
    EXPECT_EQ(bot.log.Named("Push"), std::vector<std::string>{"Push(5000, (0.00, 0.00, 0.00), 5, 20, 3, null)"});
    // Kept to compare with later: over the next half second this count must grow while the damage
    // count stays at one.
    const int stops = bot.log.Count("StopForcedMovement");
    EXPECT_GE(stops, 1);
    StepSeconds(0.5f);
    EXPECT_GT(bot.log.Count("StopForcedMovement"), stops);  // every frame while affected
    EXPECT_EQ(bot.log.Count("GetDamage"), 1);                // once per window
    // Together with the half second above this makes 1.1 s, just past the one-second window.
    StepSeconds(0.6f);
    EXPECT_EQ(bot.log.Count("GetDamage"), 2);  // the window is over
}

TEST_F(SpikeDamageTest, TheHeroLosesATwentiethAndIsThrownAwayFromTheMiddleLine) {
    // Both sides run the same checks, so a push with a fixed direction would fail one of them.
    for (float x : {-1.0f, 1.0f}) {
        SCOPED_TRACE(x);
        TearDown();
        SetUp();
        TestPlayerController& hero = MakeOwner();
        hero.transform().SetPosition(Vector3(x, 0, 0));
        hero.gameObject().AddComponent<BoxCollider>().SetSize(Vector3(0.5f, 1, 0.5f));
        // On the opposite side from the hero, so the two do not overlap and both are inside the
        // spikes.
        TestHittable& crate = MakeTarget("Crate", Vector3(-x, 0, 0), "DestructibleObstacle");
        Step(2);
        EXPECT_EQ(hero.log.Named("GetDamage"), std::vector<std::string>{"GetDamage(5, None, false)"});
        EXPECT_EQ(hero.log.Named("Push"),
                  std::vector<std::string>{x < 0 ? "Push((-3.00, 0.00, 0.00), true)" : "Push((3.00, 0.00, 0.00), true)"});
        EXPECT_EQ(crate.log.Named("GetDamage"), std::vector<std::string>{"GetDamage(7, None, false)"});
    }
}

}  // namespace
}  // namespace sky::test
