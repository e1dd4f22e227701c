// The car: the blocked road that breaks it, the bar over health and ram,
// the ram's turn toward a bot in front and its drive, contacts while
// broken, the heavy throw and its collisions, a death that happens once
// until the respawner resets the car, and the telekinesis grab.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bots/BotCanvas.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SpringJoint.h"
#include "framework/Rotator.h"
#include "tests/world/WorldTestSupport.h"
#include "world/FloatingItem.h"
#include "world/PresetDestructibleProps.h"
#include "world/VehicleProps.h"
#include "world/VehicleSensor.h"

namespace sky::test {
namespace {

// A canvas that keeps what the car writes to its bar.
class BarCanvas : public BotCanvas {
public:
    static void Describe(TypeBuilder<BarCanvas>& t) { t.Base<BotCanvas>(); }
    std::vector<std::pair<float, float>> written;
    void SetHealthValues(float current, float max) override { written.emplace_back(current, max); }
    void SetActive(bool active) override { gameObject().SetActive(active); }
    void SetLevel(int) override {}
};

// A sensor whose reading the test sets.
class ScriptedSensor : public VehicleSensor {
public:
    static void Describe(TypeBuilder<ScriptedSensor>& t) { t.Base<VehicleSensor>(); }
    // Writes the base's flag directly. Since Update below does nothing, the reading holds for as
    // many frames as the test runs, until the next Set.
    void Set(bool blocked) { isObstaclesAhead = blocked; }

protected:
    // Replaces the base's per-frame work, which could otherwise overwrite the reading set by the
    // test.
    void Update() override {}
};

// The car with its contact hooks reachable.
class TestCar : public VehicleProps {
public:
    static void Describe(TypeBuilder<TestCar>& t) { t.Base<VehicleProps>(); }
    using VehicleProps::OnThrownCollision;
    // Calls the trigger hook directly, so a contact needs neither an overlap nor a physics step,
    // and the places where the objects stand do not matter.
    void Touch(Collider& other) { OnTriggerEnter(other); }
};

class VehiclePropsTest : public WorldTest {
protected:
    // Written as a plain number, so it has to stay equal to the layer that the car skips on
    // contact.
    static constexpr int kBulletLayer = 12;

    void SetUp() override {
        WorldTest::SetUp();
        LoadLayerTable();
        TypeRegistry& r = TypeRegistry::Global();
        // The test types are registered here, before Car() adds them as components.
        r.Register<BarCanvas>("Test.BarCanvas");
        r.Register<ScriptedSensor>("Test.ScriptedSensor");
        r.Register<TestCar>("Test.TestCar");
        BootWorld();
        burn = &MakeDebuff("Burn", MagicSchool::Fire);
    }

    // A 1-health car at the origin facing +z, with a body, a bar canvas and
    // a scripted sensor.
    TestCar& Car(const std::function<void(TestCar&)>& configure = {}) {
        TestCar& car = Make<TestCar>("Car", Vector3::zero(), [&](TestCar& c) {
            Rigidbody& body = c.gameObject().AddComponent<Rigidbody>();
            // Nothing in these tests serves as ground, so with gravity on the car would fall and
            // its velocity would no longer come from the ram alone.
            body.SetUseGravity(false);
            GameObject& canvasObject = GameObject::Create("Canvas", &c.transform());
            c.botCanvas = Ref<BotCanvas>(&canvasObject.AddComponent<BarCanvas>());
            GameObject& sensorObject = GameObject::Create("Sensor", &c.transform());
            // The fixture keeps only the newest car's sensor: every call of Car() overwrites this
            // pointer, so a test must not script an older car through it.
            sensor = &sensorObject.AddComponent<ScriptedSensor>();
            // Runs last, when the body, canvas and sensor exist, so a test can override what was
            // set up above.
            if (configure) configure(c);
        });
        // The car has lived through one frame before the test gets it.
        Step();
        return car;
    }

    // Passing true also searches inactive children, so the bar is found while its object is
    // switched off. The result is dereferenced, so the car must come from Car().
    BarCanvas& Canvas(TestCar& car) { return *car.GetComponentInChildren<BarCanvas>(true); }

    // Degrees about the vertical axis in the range from 0 to 360, so a turn of 10 degrees to the
    // left reads as 350 and not as -10.
    float Yaw(const TestCar& car) const { return car.transform().rotation().eulerAngles().y; }

    ScriptedSensor* sensor = nullptr;
    DebuffInfo* burn = nullptr;
};

TEST_F(VehiclePropsTest, ARoadBlockedPastTenSecondsBreaksTheCarAtFullHealthAndAClearFrameRestartsTheCount) {
    // Quarter-second frames add up to 10 s exactly.
    world->SetFrameDelta(0.25f);
    struct Case {
        const char* what;
        // Counts every frame of the run, the clear one included.
        int blockedFrames;
        int clearAt;  // frame index of one clear reading, -1 none
        bool broken;
    };
    // The limit is strict: 40 x 0.25 = 10 s leaves the car whole, 41 frames break it. With frame
    // 20 clear, frames 0 to 19 (5 s) are forgotten and the count starts again at frame 21: 61
    // frames leave 40 blocked ones, again 10 s, and 62 leave 41, which is 10.25 s.
    const Case cases[] = {
        {"10.0 s", 40, -1, false},
        {"a frame more", 41, -1, true},
        {"a clear frame at 5 s, then 10 s", 61, 20, false},
        {"a clear frame at 5 s, then 10 s and a frame", 62, 20, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With 40 health the check below can show that the road breaks the car without taking any
        // health.
        TestCar& car = Car([](TestCar& v) { v.maxHealth = 40; });
        for (int f = 0; f < c.blockedFrames; ++f) {
            // The reading is set before the step, so the same frame's update of the car sees it.
            sensor->Set(f != c.clearAt);
            Step();
        }
        EXPECT_EQ(car.IsActivated(), c.broken);
        EXPECT_FLOAT_EQ(car.Health(), 40.0f);
        // The last frame is a blocked one in every case, because the clear frame comes at index 20
        // of more than 60.
        EXPECT_TRUE(car.IsObstacleAhead());
        Destroy(&car.gameObject());
        Step();
    }
}

TEST_F(VehiclePropsTest, TheBarSpansHealthAndRamAndIsWrittenOnlyOnHits) {
    TestCar& car = Car();
    BarCanvas& canvas = Canvas(car);
    Step(10);
    EXPECT_TRUE(canvas.written.empty()) << "nothing written without a hit";
    // Each hit takes half of the car's single health point, so the first one leaves it whole and
    // the second brings it to exactly 0.
    car.GetDamage(0.5f, MagicSchool::Fire, false);
    car.GetDamage(0.5f, MagicSchool::Fire, false);  // breaks it
    StepSeconds(2.0f);
    car.GetDamage(0.5f, MagicSchool::Fire, false);  // during the ram
    ASSERT_EQ(canvas.written.size(), 3u);
    // The bar counts health plus the seconds of ram left: 0.5 + 5 = 5.5 of a maximum of 1 + 5 = 6.
    EXPECT_FLOAT_EQ(canvas.written[0].first, 5.5f);
    EXPECT_FLOAT_EQ(canvas.written[0].second, 6.0f);
    // Health is used up and the ram has its full 5 s left, so the bar shows 0 + 5.
    EXPECT_FLOAT_EQ(canvas.written[1].first, 5.0f);
    // Two of the five seconds have gone by, which leaves 3. The tolerance allows for about one
    // frame of difference in the timer.
    EXPECT_NEAR(canvas.written[2].first, 3.0f, 0.03f);
    EXPECT_FLOAT_EQ(canvas.written[2].second, 6.0f);
}

TEST_F(VehiclePropsTest, TheRamTurnsOnceTowardTheFirstBotInFrontByAtMostTenDegreesThenDrivesAndExplodes) {
    // Gives a point at an angle from the car's forward, +z, with positive angles toward +x: at(90)
    // lies at about (5, 0, 0) and at(-25) to the left.
    auto at = [](float degrees, float distance = 5.0f) {
        const float r = degrees * 3.14159265f / 180.0f;
        return Vector3(std::sin(r) * distance, 0, std::cos(r) * distance);
    };
    struct Case {
        const char* what;
        std::vector<Vector3> bots;
        int picked;  // index in bots, -1 none
        // Expected heading after the turn, in the 0 to 360 range that Yaw returns.
        float yaw;
    };
    // The turn is cut to 10 degrees, so a bot at 20 gives 10 and one at 5 gives the full 5. In the
    // third case 40 degrees is too far off, and -25 wins over the better aligned 2 because it
    // comes first in the list; its turn of -10 reads as 350. A bot at the car's own position gives
    // no direction to turn to, yet it is still picked.
    const Case cases[] = {
        {"20 degrees off: a 10 degree turn", {at(20)}, 0, 10.0f},
        {"5 degrees off: the whole turn", {at(5)}, 0, 5.0f},
        {"40 degrees off skipped for the next in list order", {at(40), at(-25), at(2)}, 1, 350.0f},
        {"none in front: the heading kept", {at(45), at(-90)}, -1, 0.0f},
        {"a bot at the car itself counts, no turn", {Vector3::zero(), at(15)}, 0, 0.0f},
    };
    // Runs on across the cases, so each bot gets a name of its own.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestCar& car = Car([](TestCar& v) { v.speed = 6; });
        std::vector<Ref<PatrollingBot>> bots;
        for (const Vector3& p : c.bots) bots.emplace_back(&Bot("Bot" + std::to_string(n++), p));
        // Called directly on an intact car and with no step before the checks, so the heading is
        // read before any driving could move the car.
        car.TryHitBot(bots);
        // The sign is tested first because -1 is no valid index; in that case the car must report
        // no bot.
        EXPECT_EQ(car.BotInFront(), c.picked < 0 ? nullptr : bots[static_cast<std::size_t>(c.picked)].Get());
        EXPECT_NEAR(Yaw(car), c.yaw, 0.05f);
        // The ram's clock starts at its full time even when no bot was picked.
        EXPECT_FLOAT_EQ(car.MoveTimer(), car.moveTime);
        // The bots go as well as the car, since one left near the origin could turn the car that
        // is broken by a spell at the end of this test.
        for (const Ref<PatrollingBot>& b : bots) Destroy(&b->gameObject());
        Destroy(&car.gameObject());
        Step();
    }
    // Broken by a spell: the ram drives along the forward at speed, then the car dies.
    TestCar& car = Car([](TestCar& v) { v.speed = 6; });
    // 5 damage against 1 health breaks the car, which starts the ram without a direct call of
    // TryHitBot.
    car.GetDamage(5.0f, MagicSchool::Fire, false);
    Step();
    const Vector3 velocity = car.GetComponent<Rigidbody>()->velocity();
    // No bot is left to turn to, so the heading stays +z and the whole speed of 6 lies on that
    // axis.
    EXPECT_NEAR(velocity.z, 6.0f, 0.01f);
    EXPECT_NEAR(velocity.x, 0.0f, 0.01f);
    // Just longer than the 5 s ram, so its end has been reached, and the death it causes must be
    // reported exactly once.
    StepSeconds(5.1f);
    EXPECT_TRUE(car.HasDied());
    EXPECT_EQ(quests->log.Count("OnVehicleDestroyed"), 1);
}

TEST_F(VehiclePropsTest, ABrokenCarHitsABotElseAPropWithItsDebuffsAndIgnoresBullets) {
    TestCar& car = Car();
    TestBot& bot = Bot("Bot", Vector3(0, 0, 3));
    // 500 health lets the crate survive a hit of 100, so the damage can be read from what is left.
    BaseDestructibleProps& prop = Make<BaseDestructibleProps>("Crate", Vector3(2, 0, 3), [](BaseDestructibleProps& p) {
        p.maxHealth = 500;
    });
    GameObject& bullet = GameObject::Create("Bullet");
    bullet.SetLayer(kBulletLayer);
    TestBot& shotBot = Bot("Shot bot", Vector3(-2, 0, 3));
    // This bot is like the first one except for its layer, so only the layer can explain why it
    // takes no damage.
    shotBot.gameObject().SetLayer(kBulletLayer);
    Step();
    car.Touch(*bot.GetComponent<Collider>());
    EXPECT_EQ(bot.damageTaken, 0.0f) << "an intact car hits nothing";

    // The debuff is put on the car before it breaks, so that the contacts below have one to pass
    // on.
    car.ApplyDebuff(burn);
    car.GetDamage(1.0f, MagicSchool::Fire, false);
    ASSERT_TRUE(car.IsActivated());
    car.Touch(*bot.GetComponent<Collider>());
    car.Touch(*prop.GetComponent<Collider>());
    car.Touch(*shotBot.GetComponent<Collider>());
    // The whole list is compared, so the touch made while the car was intact must not have left an
    // entry either.
    EXPECT_EQ(bot.log.Named("GetDamage"), std::vector<std::string>{"GetDamage(100, None, false)"});
    EXPECT_EQ(bot.log.Named("ApplyDebuff"), std::vector<std::string>{"ApplyDebuff(Burn)"});
    // 500 - 100 = 400: the prop takes the same damage as the bot.
    EXPECT_FLOAT_EQ(prop.Health(), 400.0f);
    EXPECT_EQ(prop.Debuffs().Keys().size(), 1u);
    EXPECT_EQ(shotBot.damageTaken, 0.0f) << "the bullet layer is ignored";
}

TEST_F(VehiclePropsTest, AThrownCarPaysForEachCollisionThroughItsOwnGateAndDiesAtZero) {
    // Four health lasts for two accepted collisions of 1.5 and ends at the third. Level 2 lets the
    // test see a refusal first.
    TestCar& car = Car([](TestCar& v) {
        v.maxHealth = 4;
        v.entityLevel = 2;
    });
    Collider& own = *car.GetComponent<Collider>();
    Rigidbody& body = *car.GetComponent<Rigidbody>();
    // While the car is carried, its collider is off and its body is kinematic; the return must
    // undo both and mark the car as thrown.
    car.RemovingWithTraffic(1.5f);
    EXPECT_FALSE(own.enabled());
    EXPECT_TRUE(body.isKinematic());
    EXPECT_TRUE(car.IsTakenPlayer());
    car.ReturningInTraffic();
    EXPECT_TRUE(own.enabled());
    EXPECT_FALSE(body.isKinematic());
    EXPECT_TRUE(car.WasThrownByPlayer());

    TestBot& bot = Bot("Bot", Vector3(0, 0, 4));
    GameObject& wall = GameObject::Create("Wall");
    car.OnThrownCollision(&wall);
    EXPECT_FLOAT_EQ(car.Health(), 4.0f) << "below the car's level the hit is refused";
    // Raises the level of the None school to the car's own level of 2, which is enough for the
    // same collision to count from here on.
    game->magicLevels[MagicSchool::None] = 2;
    // The rows run in order on one car and one bot, so both expected values are running totals.
    struct Case {
        GameObject* other;
        float health;
        float botDamage;
        bool dead;
    };
    // Each collision takes 1.5: 4 to 2.5, to 1.0, to -0.5. Health is not clamped at 0. Only the
    // second row hits the bot, so its 100 stays through the third.
    const Case cases[] = {{&wall, 2.5f, 0, false}, {&bot.gameObject(), 1.0f, 100, false}, {&wall, -0.5f, 100, true}};
    for (const Case& c : cases) {
        car.OnThrownCollision(c.other);
        EXPECT_FLOAT_EQ(car.Health(), c.health);
        EXPECT_FLOAT_EQ(bot.damageTaken, c.botDamage);
        EXPECT_EQ(car.HasDied(), c.dead);
    }
}

TEST_F(VehiclePropsTest, ACarDiesOnceUntilTheRespawnerResetsItWhole) {
    TestCar& car = Car();
    // Lifting and returning the car first sets its thrown flag, which gives the reset below
    // something to clear.
    car.RemovingWithTraffic(1.5f);
    car.ReturningInTraffic();
    car.Die();
    car.Die();  // a second collision, the ram's end and the lane's end in one frame
    car.Die();
    EXPECT_EQ(quests->log.Count("OnVehicleDestroyed"), 1);
    EXPECT_FALSE(car.gameObject().activeSelf()) << "back in the pool";

    GameObject& spot = GameObject::Create("Spot");
    spot.transform().SetPosition(Vector3(5, 0, 5));
    PresetDestructibleProps preset;
    preset.spawnPosition = Ref<Transform>(&spot.transform());
    // Death switched the car's object off, so it is switched on again before it is lifted and
    // reset.
    car.gameObject().SetActive(true);
    car.RemovingWithTraffic(1.5f);  // lifted when it died: collider off
    car.ResetProps(nullptr, preset);
    EXPECT_FALSE(car.HasDied());
    EXPECT_FALSE(car.IsTakenPlayer());
    EXPECT_FALSE(car.WasThrownByPlayer());
    EXPECT_FLOAT_EQ(car.MoveTimer(), 0.0f);
    // The lift had turned the collider off. A reset that forgot it would leave a car that nothing
    // can touch.
    EXPECT_TRUE(car.GetComponent<Collider>()->enabled());
    GameObject& wall = GameObject::Create("Wall");
    // With the thrown flag cleared, a collision must no longer be charged to the car's health.
    car.OnThrownCollision(&wall);
    EXPECT_FLOAT_EQ(car.Health(), car.maxHealth) << "a bump of a respawned car costs nothing";
    // The reset opens the once-only death again, so this one is reported and the total becomes 2.
    car.Die();
    EXPECT_EQ(quests->log.Count("OnVehicleDestroyed"), 2);
}

TEST_F(VehiclePropsTest, AGrabBelowTheTelekinesisLevelIsRefusedOnceASecondAndAGrabAtItHangsTheCarOnce) {
    MakeHero(0.0f, Vector3(0, 0, -4));
    TestCar& car = Car([](TestCar& v) { v.entityLevel = 3; });
    // Both components are enabled at first, which lets the checks after the grab show that it
    // switched them off.
    car.gameObject().AddComponent<Rotator>();
    car.gameObject().AddComponent<FloatingItem>();
    // Three refused grabs in three successive frames fall within one second, so only the first may
    // show its text.
    for (int i = 0; i < 3; ++i) {
        car.StartDragging(heroBody);
        Step();
    }
    EXPECT_EQ(StatusTexts(), std::vector<std::string>{"TELEKINESIS Lvl 3 required"});
    EXPECT_EQ(car.GetJoint(), nullptr);
    // Waits out the second, after which a refused grab may show the text again.
    StepSeconds(1.0f);
    car.StartDragging(heroBody);
    EXPECT_EQ(StatusTexts().size(), 2u);

    // Level 3 equals the car's level, and equal is enough.
    game->magicLevels[MagicSchool::Telekinesis] = 3;
    car.StartDragging(heroBody);
    SpringJoint* joint = car.GetJoint();
    ASSERT_NE(joint, nullptr);
    EXPECT_FLOAT_EQ(joint->spring(), 1000.0f);
    EXPECT_FLOAT_EQ(joint->damper(), 100.0f);
    EXPECT_FALSE(car.GetComponent<Rotator>()->enabled());
    EXPECT_FALSE(car.GetComponent<FloatingItem>()->enabled());
    // A grab of a car that already hangs must not add another joint. The components are counted
    // because GetJoint can return only one.
    car.StartDragging(heroBody);
    std::vector<SpringJoint*> joints;
    car.gameObject().GetComponents(joints);
    EXPECT_EQ(joints.size(), 1u);
    car.EndDragging();
    EXPECT_EQ(car.GetJoint(), nullptr);
}

}  // namespace
}  // namespace sky::test
