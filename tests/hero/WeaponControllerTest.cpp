// The weapon controller: its reload, heat and rage rhythm, the "Fire" hold,
// ground spells and where they land, projectile aim, trigger windows, the
// alternative fire, the bolts it keeps ready and the damage figures of a
// rig with every part.
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Time.h"
#include "engine/core/WorldFind.h"
#include "hero/AlternativeWeaponHelper.h"
#include "hero/DamageParticle.h"
#include "hero/DebuffInfo.h"
#include "hero/IceCube.h"
#include "engine/physics/Physics.h"
#include "tests/hero/WeaponsTestSupport.h"

namespace sky::test {
namespace {

// Builds weapon rigs in a stepped world, fires them and reads back what they did: shot times,
// heat, animator flags, spawned objects, triggers and damage figures. A test fills a record, makes
// the controller from it and then acts on the controller. The firing tests run one frame before
// the first shot. SetShooting holds fire over several frames, while Shoot asks for a single shot
// at once. Timing is checked against stepped game time with a margin of about a frame, and rigs
// built in loops are destroyed before the next case.
class WeaponControllerTest : public WeaponsTest {
protected:
    void SetUp() override {
        WeaponsTest::SetUp();
        BootWeapons();
    }

    Animator& AddAnimator(WeaponController& w) {
        // The controller's field and the returned reference name the same component, so a test
        // reads the very flags the controller writes.
        Animator& a = w.gameObject().AddComponent<Animator>();
        a.SetRuntimeAnimatorController(AssetDatabase::Load<AnimatorController>("anim/Rig.json").Get());
        w.animator = Ref<Animator>(&a);
        return a;
    }

    // Fires for `seconds` and gives the times of the shots, from the first.
    std::vector<float> ShotTimes(WeaponController& w, float seconds) {
        std::vector<float> times;
        // The callback keeps a reference to a local of this function, so no shot may follow once
        // it returns. The caller stops firing before it steps again.
        w.SetShootCallback([&times] { times.push_back(Time::time()); });
        w.SetShooting(true, nullptr);
        StepSeconds(seconds);
        // Taking front() of an empty vector is undefined, so a weapon that never fired gives 0
        // here and an empty list, which the caller's size check reports. The value is a copy,
        // because the loop below turns times[0] itself into 0.
        const float first = times.empty() ? 0.0f : times.front();
        for (float& t : times) t -= first;
        return times;
    }
};

TEST_F(WeaponControllerTest, ReloadHeatAndRageSetTheRhythmOfShots) {
    // The expected times are seconds after the first shot, not after the start of firing. In the
    // heat case two shots of 0.5 fill the gauge to 1, so the third comes at 1 + 2 = 3 s instead of
    // 2.
    struct Case {
        const char* name;
        bool channelled;
        float perMinute;
        float heatPerShot;
        float rage;
        std::vector<float> expected;
    };
    const Case cases[] = {
        {"no heat never overheats", false, 60, 0.0f, 1, {0, 1, 2, 3}},
        {"the second shot overheats: the third waits the cooling time", false, 60, 0.5f, 1, {0, 1, 3}},
        {"a channelled weapon reloads from its ticks", true, 120, 0.0f, 1, {0, 0.5f, 1, 1.5f, 2, 2.5f, 3}},
        {"rage divides the reload", false, 60, 0.0f, 2, {0, 0.5f, 1, 1.5f, 2, 2.5f, 3}},
    };
    for (const Case& c : cases) {
        WeaponInfo& info = MakeInfo(c.name);
        // The flag also chooses which rate the next line writes, ticksPerMinute or rpm. At 120
        // ticks a minute the reload is 60 / 120 = 0.5 s.
        info.channeling = c.channelled;
        (c.channelled ? info.ticksPerMinute : info.rpm) = c.perMinute;
        info.heatPerShot = c.heatPerShot;
        info.coolingTime = 2.0f;
        WeaponController& w = MakeWeapon(info);
        Step();
        // A rage of 2 turns the 1 s reload of 60 rpm into 0.5 s.
        w.SetRageModifier(c.rage);
        // 3.3 s reaches past the last expected shot at 3 s, with room for the part of a frame lost
        // on each gap, and ends before the next one, due at 3.5 s in the fastest cases.
        const std::vector<float> times = ShotTimes(w, 3.3f);
        // The sizes must match before the loop, which indexes both lists with the same i.
        ASSERT_EQ(times.size(), c.expected.size()) << c.name;
        // Each gap is the reload (or the cooling), plus at most the frame
        // on which the countdown crossed zero.
        for (std::size_t i = 1; i < times.size(); ++i) {
            // Gaps are compared rather than absolute times, since the delay of each shot is
            // carried into the next and would add up over six gaps.
            const float gap = times[i] - times[i - 1];
            const float expected = c.expected[i] - c.expected[i - 1];
            EXPECT_GE(gap, expected - 0.001f) << c.name << " #" << i;
            EXPECT_LE(gap, expected + kFrame + 0.001f) << c.name << " #" << i;
        }
        // Firing stops before the rig is destroyed and a frame is stepped, so the callback left by
        // ShotTimes is not called again.
        w.SetShooting(false, nullptr);
        Destroy(&w.gameObject());
        Step();
    }
}

TEST_F(WeaponControllerTest, HeatFallsOnlyWhileNotFiringAndARefusedShotChangesNothing) {
    WeaponInfo& info = MakeInfo();
    info.heatPerShot = 0.5f;
    info.coolingTime = 2.0f;
    WeaponController& w = MakeWeapon(info);
    int shots = 0;
    w.SetShootCallback([&shots] { ++shots; });
    Step();
    w.SetShooting(true, nullptr);
    Step();
    ASSERT_EQ(shots, 1);
    EXPECT_FLOAT_EQ(w.GetHeating(), 0.5f);
    // No time passes between this reading and the one after the refused shot, so the delay must be
    // equal, not merely close. A refused shot that restarted the reload would show here.
    const float reload = w.GetReloadingDelay();
    w.Shoot();  // still reloading: refused
    EXPECT_EQ(shots, 1);
    EXPECT_FLOAT_EQ(w.GetHeating(), 0.5f);
    EXPECT_FLOAT_EQ(w.GetReloadingDelay(), reload);
    // Half a second is inside the 1 s reload, so no second shot can add heat and hide a fall.
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(w.GetHeating(), 0.5f);  // firing: no cooling
    w.SetShooting(false, nullptr);
    StepSeconds(0.5f);
    EXPECT_NEAR(w.GetHeating(), 0.25f, 0.01f);  // 1 / coolingTime a second
    // Another second would take off 0.5 where only 0.25 is left, so this also checks that heat
    // stops at 0 and does not go negative.
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(w.GetHeating(), 0.0f);

    // Rage is a divisor: 0 would make the reload endless and -2 would make it negative. With
    // either value the modifier reads 1 and the reload stays at 1 s.
    for (float refused : {0.0f, -2.0f}) {
        w.SetRageModifier(refused);
        EXPECT_FLOAT_EQ(w.GetRageModifier(), 1.0f) << refused;
        EXPECT_FLOAT_EQ(w.GetReloadTime(), 1.0f) << refused;
    }
}

TEST_F(WeaponControllerTest, TheFireFlagStaysSetForTheMinimumAnimationTime) {
    // The hold counts from the start of firing. With a minimum of 3 s, a release after 1 s leaves
    // the flag set and one after 3.1 s clears it. With a minimum of 0 the release clears it at
    // once.
    struct Case {
        float minShootAnimLength;
        float releaseAfter;
        bool fireAfterRelease;
    };
    const Case cases[] = {{3, 1.0f, true}, {3, 3.1f, false}, {0, 0.02f, false}};
    for (const Case& c : cases) {
        WeaponController& w = MakeWeapon(MakeInfo());
        Animator& a = AddAnimator(w);
        w.minShootAnimLength = c.minShootAnimLength;
        Step();
        w.SetShooting(true, nullptr);
        // Read with no frame in between: SetShooting itself raises the flag, and further down the
        // release is judged inside the call in the same way.
        EXPECT_TRUE(a.GetBool("Fire"));
        StepSeconds(c.releaseAfter);
        w.SetShooting(false, nullptr);
        EXPECT_EQ(a.GetBool("Fire"), c.fireAfterRelease) << c.minShootAnimLength << " " << c.releaseAfter;
        Destroy(&w.gameObject());
        Step();
    }
}

// Sets up one spell that leaves both a damage area and an object, with two bots on either side of
// the alert distance. The tests aim at or near (0, 0, 8), which is 2 m across from the near bot
// and 7 m from the far one.
class GroundSpellTest : public WeaponControllerTest {
protected:
    void SetUp() override {
        WeaponControllerTest::SetUp();
        MakeOwner();
        MakeGround();
        WeaponInfo& info = MakeInfo("Frost");
        info.damageAreaToSpawn = Template<DamageArea>("prefabs/Puddle.json");
        info.objectToSpawn = Template<GameObject>("prefabs/Marker.json");
        // A reach of 20 covers the aim point 8 m ahead, so distance refuses a shot only where a
        // test lowers it.
        info.shootDistance = 20;
        weapon = &MakeWeapon(info);
        // The scale comes back as the damage modifier of the area the spell leaves.
        weapon->Scale(1.5f);
        near = &MakeBot(Vector3(2, 0.9f, 8), "Near");
        far = &MakeBot(Vector3(7, 0.9f, 8), "Far");
        Step();
    }

    // Shoots once at the point; what landed and who was alerted.
    struct Landing {
        DamageArea* area = nullptr;
        GameObject* marker = nullptr;
        bool nearAlerted = false;
        bool farAlerted = false;
    };
    Landing ShootAt(const Vector3& point) {
        // The camera must be turned before the shot, because the aim ray decides where the spell
        // lands.
        AimCameraAt(point);
        weapon->Shoot();
        Landing l;
        // The look-ups take whatever area and marker the world holds, and the bots' logs keep
        // growing, so a second shot in the same world could report the results of the first.
        l.area = world->FindObjectOfType<DamageArea>();
        l.marker = GameObject::Find("Marker");
        l.nearAlerted = near->log.Count("ReactionOnAttackNearby") > 0;
        l.farAlerted = far->log.Count("ReactionOnAttackNearby") > 0;
        return l;
    }

    WeaponController* weapon = nullptr;
    TestBot* near = nullptr;
    TestBot* far = nullptr;
};

TEST_F(GroundSpellTest, ASpellOnLevelGroundLeavesItsAreaAndObjectAndAlertsTheBotsNearby) {
    const Landing l = ShootAt(Vector3(0, 0, 8));
    ASSERT_NE(l.area, nullptr);
    EXPECT_NEAR((l.area->transform().position() - Vector3(0, 0, 8)).magnitude(), 0.0f, 0.01f);
    // The owner is cast to the interface so that both sides of the comparison have the same
    // pointer type.
    EXPECT_EQ(l.area->GetOwner(), static_cast<IHittable*>(owner));
    EXPECT_FLOAT_EQ(l.area->GetDamageModifier(), 1.5f);
    ASSERT_NE(l.marker, nullptr);
    EXPECT_NEAR((l.marker->transform().position() - Vector3(0, 0, 8)).magnitude(), 0.0f, 0.01f);
    // Level ground gives the object no tilt.
    EXPECT_NEAR(Quaternion::Angle(l.marker->transform().rotation(), Quaternion::identity()), 0.0f, 0.01f);
    EXPECT_TRUE(l.nearAlerted);
    EXPECT_FALSE(l.farAlerted);  // 7 m away
    EXPECT_EQ(near->log.Named("ReactionOnAttackNearby").front(), "ReactionOnAttackNearby((0.00, 0.00, 8.00))");
}

TEST_F(GroundSpellTest, WallsSteepSlopesAndPointsBeyondReachSpawnNothingAndAlertNobody) {
    struct Case {
        const char* name;
        // Runs after the world is rebuilt, changes it for the case and returns the point to aim
        // at. The objects are made inside the lambda because ones made earlier would be lost in
        // the tear-down.
        std::function<Vector3()> arrange;
        bool lands;
    };
    const Case cases[] = {
        {"a wall", [this] {
             // The wall is centred at z = 5, between the camera and the point at z = 8, so the aim
             // ray meets it before the ground.
             MakeBox("Wall", "Wall", Vector3(0, 1, 5), Vector3(6, 4, 0.5f));
             return Vector3(0, 0, 8);
         }, false},
        {"a slope of 44.9 degrees", [this] {
             // With the 45 degree case below, this pins the limit: a slope must be less than 45
             // degrees to take a spell. The ramp's tilted top lies at about 0.5 + 0.1 / cos 45 =
             // 0.64 above its centre, so a ray aimed at 0.6 meets the slope first.
             MakeBox("Ramp", "Ground", Vector3(0, 0.5f, 8), Vector3(4, 0.2f, 4), Vector3(-44.9f, 0, 0));
             return Vector3(0, 0.6f, 8);
         }, true},
        {"a slope of 45 degrees", [this] {
             MakeBox("Ramp", "Ground", Vector3(0, 0.5f, 8), Vector3(4, 0.2f, 4), Vector3(-45, 0, 0));
             return Vector3(0, 0.6f, 8);
         }, false},
        {"beyond reach", [this] {
             // This changes the record in place after the weapon is made, so the reach has to be
             // read at the shot. The point is about 8 m ahead, beyond 5.
             weapon->GetWeaponInfo()->shootDistance = 5;
             return Vector3(0, 0, 8);
         }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a new world, because areas, markers and alert logs from the last one
        // would spoil the result. Ending on SetUp leaves the fixture ready for the TearDown that
        // the framework runs after the test.
        TearDown();
        SetUp();
        const Landing l = ShootAt(c.arrange());
        EXPECT_EQ(l.area != nullptr, c.lands);
        EXPECT_EQ(l.marker != nullptr, c.lands);
        EXPECT_EQ(l.nearAlerted, c.lands);
        EXPECT_FALSE(l.farAlerted);
    }
}

TEST_F(GroundSpellTest, InAHubPuzzleAreaNothingSpawnsButTheBotsNearbyAreStillAlerted) {
    // The flag on the owner holds back both the area and the object. The alert does not depend on
    // them having spawned.
    owner->isInHubPuzzleArea = true;
    const Landing l = ShootAt(Vector3(0, 0, 8));
    EXPECT_EQ(l.area, nullptr);
    EXPECT_EQ(l.marker, nullptr);
    EXPECT_TRUE(l.nearAlerted);
}

TEST_F(GroundSpellTest, TheNewIceGrowsWithTheReloadWhileFiring) {
    // A second weapon with its own record. The spell from SetUp is not fired here.
    WeaponInfo& info = MakeInfo("Ice");
    info.objectToSpawn = Template<GameObject>("prefabs/Ice.json");
    info.rpm = 30;  // 2 s reload
    WeaponController& w = MakeWeapon(info);
    Step();
    AimCameraAt(Vector3(0, 0, 6));
    w.SetShooting(true, nullptr);
    Step();
    IceCube* cube = w.GetCurrentIceCube();
    ASSERT_NE(cube, nullptr);
    StepSeconds(1.0f);
    // One second of a 2 s reload is 0.5. The margin covers the frame in which the shot was made.
    EXPECT_NEAR(cube->GetGrowthProgress(), 0.5f, 0.02f);
    StepSeconds(0.98f);
    EXPECT_NEAR(cube->GetGrowthProgress(), 1.0f, 0.02f);
    EXPECT_LE(cube->GetGrowthProgress(), 1.0f);
    // 1.98 s have passed since the block appeared, and these two frames take the reload past 2 s.
    Step(2);
    EXPECT_NE(w.GetCurrentIceCube(), cube);  // the next shot grows a new block
}

TEST_F(WeaponControllerTest, AProjectileAimsAtTheTargetTheAimRaysHitOrTheSky) {
    MakeOwner();
    WeaponInfo& info = MakeInfo("Fire");
    info.projectilePrefab = Template<Projectile>("prefabs/Ball.json");
    WeaponController& w = MakeWeapon(info);
    w.Scale(2.0f);
    Step();
    // The muzzle and the camera are in different places, so a ball has to fly from the muzzle
    // towards the point the camera ray finds, not parallel to that ray. The angle checks below
    // measure from here.
    const Vector3 muzzle = w.MuzzleTransform()->position();

    // The sky: 1000 m along the aim ray.
    AimCameraAt(Vector3(0, 30, 30));
    w.Shoot();
    Projectile* sky = world->FindObjectOfType<Projectile>();
    ASSERT_NE(sky, nullptr);
    const Ray ray = w.AimRay();
    EXPECT_NEAR(Vector3::Angle(sky->transform().forward(), ray.GetPoint(1000) - muzzle), 0.0f, 0.05f);
    EXPECT_EQ(sky->GetOwner(), static_cast<IHittable*>(owner));
    EXPECT_FLOAT_EQ(sky->GetDamageModifier(), 2.0f);
    EXPECT_TRUE(sky->IsLaunched());
    // Exploded so that the next look-up finds the new ball and not this one.
    sky->Explode();

    // A wall within 100 m: its point. One beyond: the sky again.
    MakeBox("Wall", "Wall", Vector3(0, 2, 20), Vector3(40, 20, 1));
    // The wall is 1 m thick and centred at z = 20, so its near face, and the aim point, are at z =
    // 19.5.
    AimCameraAt(Vector3(3, 4, 19.5f));
    // Lets the 1 s reload run out. Shoot would otherwise be refused and no new ball would appear.
    StepSeconds(1.1f);
    w.Shoot();
    Projectile* atWall = world->FindObjectOfType<Projectile>();
    ASSERT_NE(atWall, nullptr);
    RaycastHit hit;
    // Repeats the controller's aim in the same frame, with the same ray and the 100 m limit, to
    // get the exact point the ball should head for.
    ASSERT_TRUE(Physics::Raycast(w.AimRay(), hit, 100));
    EXPECT_NEAR(Vector3::Angle(atWall->transform().forward(), hit.point - muzzle), 0.0f, 0.05f);
    atWall->Explode();

    // A given target: its pivot.
    TestBot& bot = MakeBot(Vector3(-6, 0.9f, 10));
    StepSeconds(1.1f);
    w.SetShooting(true, &bot);
    Step();
    Projectile* atBot = world->FindObjectOfType<Projectile>();
    ASSERT_NE(atBot, nullptr);
    EXPECT_EQ(atBot->GetTargetHittable(), static_cast<IHittable*>(&bot));
    // A frame has passed, so the line is taken from where the ball is now, not from the muzzle,
    // and the margin is 1 degree instead of 0.05.
    const Vector3 toBot = bot.transform().position() - atBot->transform().position();
    EXPECT_NEAR(Vector3::Angle(atBot->transform().forward(), toBot), 0.0f, 1.0f);
}

TEST_F(WeaponControllerTest, TriggersStayOnForTheirLifetimeOrTheWholeChannel) {
    for (bool channelled : {false, true}) {
        SCOPED_TRACE(channelled ? "channelled" : "single shots");
        WeaponInfo& info = MakeInfo();
        info.channeling = channelled;
        // One tick a second means no second tick falls within the 0.3 s stepped below. A
        // channelled trigger that is still on then was held on, not lit again.
        info.ticksPerMinute = 60;
        WeaponController& w = MakeWeapon(info);
        w.damageTriggerLifetime = 0.2f;
        DamageTrigger& trigger = AddTrigger(w, 1, 2);
        Step();
        // Scaling after the first frame must still reach the trigger by the time it fires.
        w.Scale(1.25f);
        w.SetShooting(true, nullptr);
        Step();
        EXPECT_TRUE(trigger.gameObject().activeSelf());
        EXPECT_TRUE(w.IsFocused());
        EXPECT_EQ(trigger.GetOwner(), static_cast<IHittable*>(owner));
        EXPECT_FLOAT_EQ(trigger.GetDamageModifier(), 1.25f);
        StepSeconds(0.3f);
        EXPECT_EQ(trigger.gameObject().activeSelf(), channelled);
        EXPECT_EQ(w.IsFocused(), channelled);
        // Both the trigger and the focus end inside this call, with no frame needed.
        w.SetShooting(false, nullptr);
        EXPECT_FALSE(trigger.gameObject().activeSelf());
        EXPECT_FALSE(w.IsFocused());
        Destroy(&w.gameObject());
        Step();
    }
}

// Logs each call and then passes it to the real helper, so a test sees the order of calls as well
// as their effect on the animator. The ready field takes the place of the helper's own readiness
// check.
class ReadyAlternative : public AlternativeWeaponHelper {
public:
    CallLog log;
    bool ready = true;
    void ActivateAlternativeAction() override {
        log.Add("Activate");
        AlternativeWeaponHelper::ActivateAlternativeAction();
    }
    void DeactivateAlternativeAction() override {
        log.Add("Deactivate");
        AlternativeWeaponHelper::DeactivateAlternativeAction();
    }
    bool IsAlternativeFireReady() const override { return ready; }
};

TEST_F(WeaponControllerTest, AReadyAlternativeFireReplacesTheTriggersAndTheFireFlag) {
    WeaponController& w = MakeWeapon(MakeInfo("Punch"));
    Animator& a = AddAnimator(w);
    DamageTrigger& trigger = AddTrigger(w, 5, 5);
    ReadyAlternative& alternative = w.gameObject().AddComponent<ReadyAlternative>();
    // The helper and the controller share one animator, so both flags can be read from it.
    alternative.animator = Ref<Animator>(&a);
    Step();
    w.SetShooting(true, nullptr);
    Step();
    // The whole log is compared, which shows that a held fire activates the alternative once.
    EXPECT_EQ(alternative.log.calls, std::vector<std::string>{"Activate()"});
    EXPECT_TRUE(a.GetBool("AlternativeFire"));
    EXPECT_FALSE(a.GetBool("Fire"));
    EXPECT_FALSE(trigger.gameObject().activeSelf());
    w.SetShooting(false, nullptr);
    EXPECT_EQ(alternative.log.calls, (std::vector<std::string>{"Activate()", "Deactivate()"}));
    EXPECT_FALSE(a.GetBool("AlternativeFire"));

    alternative.ready = false;
    // One more second brings the weapon past its reload, so the same rig can fire again, this time
    // in the ordinary way.
    StepSeconds(1.0f);
    w.SetShooting(true, nullptr);
    Step();
    EXPECT_TRUE(a.GetBool("Fire"));
    EXPECT_TRUE(trigger.gameObject().activeSelf());
}

TEST_F(WeaponControllerTest, TwentyBoltsWaitInThePoolBeforeTheFirstFrame) {
    WeaponInfo& info = MakeInfo("Electricity");
    WeaponController& w = MakeWeapon(info);
    // The prefab has to be set before the first frame, since the pool is filled from it there. No
    // bolt has been shot yet, so all 20 are parked.
    w.lightningBoltPrefab = Template<LightningBolt>("prefabs/Bolt.json");
    Step();
    ASSERT_NE(PoolSystem::Instance(), nullptr);
    EXPECT_EQ(PoolSystem::Instance()->ParkedCount("Bolt"), 20u);
}

TEST_F(WeaponControllerTest, TheFiguresOfARigWithEveryPartCountEachPartOnce) {
    // The same debuff goes on the trigger and the stream, and each of them adds its 3 a second.
    DebuffInfo& burn = MakeDebuff("Burn", MagicSchool::Fire);
    burn.damagePerSecond = 3;
    WeaponInfo& info = MakeInfo();
    info.projectilePrefab = Template<Projectile>("prefabs/Ball.json");        // 10..10, no debuff
    info.damageAreaToSpawn = Template<DamageArea>("prefabs/Puddle.json");     // 2 every 0.5 s
    info.objectToSpawn = Template<GameObject>("prefabs/Puddle.json");         // the same once more
    info.ticksPerMinute = 30;
    WeaponController& w = MakeWeapon(info);
    DamageTrigger& trigger = AddTrigger(w, 1, 3, 0.5f);
    trigger.debuffToApply = Ref<DebuffInfo>(&burn);
    GameObject& streamObject = GameObject::Create("Stream", &w.transform());
    DamageParticle& stream = streamObject.AddComponent<DamageParticle>();
    stream.damageMin = 0.5f;
    stream.damageMax = 1.0f;
    stream.damagePeriod = 0.25f;
    stream.debuffInfo = Ref<DebuffInfo>(&burn);
    w.damageParticles = Ref<DamageParticle>(&stream);
    w.lightningBoltPrefab = Template<LightningBolt>("prefabs/Bolt.json");
    w.lightningDamage = 10;

    // A single hit counts the projectile and the trigger. Areas, the stream and lightning count
    // only in the figures per second.
    EXPECT_FLOAT_EQ(w.GetMinDamage(), 10 + 1);
    EXPECT_FLOAT_EQ(w.GetMaxDamage(), 10 + 3);
    // Trigger 1/0.5 + 3, stream 0.5/0.25 + 3, lightning 30 x 10 / 60, two areas 2/0.5.
    EXPECT_FLOAT_EQ(w.GetMinDpsFromTicks(), (2 + 3) + (2 + 3) + 5 + 4 + 4);
    // The upper figures: trigger 3 / 0.5 + 3 = 9, stream 1 / 0.25 + 3 = 7, lightning 5 x 1.5 = 7.5
    // and two areas at 4 each, 31.5 in all.
    EXPECT_FLOAT_EQ(w.GetMaxDpsFromTicks(), (6 + 3) + (4 + 3) + 5 * 1.5f + 4 + 4);
    w.lightningDamage = 0;  // no lightning term
    EXPECT_FLOAT_EQ(w.GetMaxDpsFromTicks(), (6 + 3) + (4 + 3) + 4 + 4);
}

}  // namespace
}  // namespace sky::test
