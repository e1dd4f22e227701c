// The brute punch's alternative fire: when it is ready, the body it lifts
// to the hands, and what a held vehicle goes through.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hero/HulkAlternativeWeapon.h"
#include "tests/hero/WeaponsTestSupport.h"
#include "world/VehicleProps.h"

namespace sky::test {
namespace {

// A hero that sees the body it is told to on its aim ray.
class AimingHero : public TestPlayerController {
public:
    // What the aim ray is to find. Left empty, it means nothing is ahead.
    Ref<ITelekinetic> ahead;
    // Replaces the ray with the body a test has chosen, so positions do not decide what is found.
    // It also checks that the weapon asks with its own throw distance.
    bool IsHeavyBodyForwardToThrow(Ref<ITelekinetic>& telekinetic, float distanceRay) const override {
        EXPECT_FLOAT_EQ(distanceRay, HulkAlternativeWeapon::DistanceForTargetThrow);
        telekinetic = ahead;
        return static_cast<bool>(ahead);
    }
    // Recorded only, so tests can check both whether the status was set and to what.
    void SetStatusAlternativeFire(bool value) override { log.Add("SetStatusAlternativeFire", value); }
};

// The traffic calls go into the same log as the recorded pushes, so a test can compare their order
// across both.
class TestVehicle : public RecordingTelekinetic<VehicleProps> {
public:
    void RemovingWithTraffic(float damageFactor) override { log.Add("RemovingWithTraffic", damageFactor); }
    void ReturningInTraffic() override { log.Add("ReturningInTraffic"); }
};

class HulkAlternativeWeaponTest : public WeaponsTest {
protected:
    // The punch sits on a rig below the hero, with the hands 1.5 m up and 1 m ahead. The step
    // comes last, so the weapon runs its first frame with its hands already set.
    void SetUp() override {
        WeaponsTest::SetUp();
        BootWeapons();
        GameObject& go = GameObject::Create("Hero");
        hero = &go.AddComponent<AimingHero>();
        GameObject& rig = GameObject::Create("PunchArm", &go.transform());
        GameObject& hands = GameObject::Create("Hands", &rig.transform());
        hands.transform().SetLocalPosition(Vector3(0, 1.5f, 1));
        punch = &rig.AddComponent<HulkAlternativeWeapon>();
        punch->pivotPointHands = Ref<Transform>(&hands.transform());
        Step();
    }

    // Makes a single object at the scene root. Draggable is the default because a body that cannot
    // be lifted is the special case.
    template <class T>
    T& Thing(const std::string& name, const Vector3& at, bool draggable = true) {
        GameObject& go = GameObject::Create(name);
        go.transform().SetPosition(at);
        T& t = go.AddComponent<T>();
        t.draggable = draggable;
        return t;
    }

    AimingHero* hero = nullptr;
    HulkAlternativeWeapon* punch = nullptr;
};

TEST_F(HulkAlternativeWeaponTest, ItIsReadyForADraggableBodyAheadThatIsNotABot) {
    EXPECT_FALSE(punch->IsAlternativeFireReady());  // nothing ahead
    struct Case {
        const char* name;
        ITelekinetic* body;
        bool ready;
    };
    TestTelekineticBody& crate = Thing<TestTelekineticBody>("Crate", Vector3(0, 0, 4));
    TestTelekineticBody& stuck = Thing<TestTelekineticBody>("Stuck", Vector3(0, 0, 4), false);
    TestBot& bot = MakeBot(Vector3(0, 0, 4));
    // Made draggable on purpose, so that the refusal can only come from its being a bot.
    bot.draggable = true;
    for (const Case& c : {Case{"a crate", &crate, true}, Case{"an undraggable crate", &stuck, false},
                          Case{"a bot", &bot, false}}) {
        hero->ahead = Ref<ITelekinetic>(c.body);
        EXPECT_EQ(punch->IsAlternativeFireReady(), c.ready) << c.name;
    }
}

TEST_F(HulkAlternativeWeaponTest, ACrateIsLiftedToTheHandsAndSimplyLetGo) {
    TestTelekineticBody& crate = Thing<TestTelekineticBody>("Crate", Vector3(0, 0.5f, 5));
    hero->ahead = Ref<ITelekinetic>(&crate);
    punch->ActivateAlternativeAction();
    // The body is held as soon as the action starts, before it has moved.
    EXPECT_EQ(punch->GetTransformToThrow(), &crate.transform());
    EXPECT_EQ(hero->log.Named("SetStatusAlternativeFire"), std::vector<std::string>{"SetStatusAlternativeFire(true)"});
    // The crate has about 4.1 m to cover, from (0, 0.5, 5) to (0, 1.5, 1), and must be within a
    // centimetre of the hands after 0.2 s.
    StepSeconds(0.2f);
    // Taken as a value before the hero moves, because the hands move along with the hero.
    const Vector3 hands = punch->pivotPointHands->position();
    EXPECT_LT((crate.transform().position() - hands).magnitude(), 0.01f);
    punch->DeactivateAlternativeAction();
    EXPECT_EQ(punch->GetTransformToThrow(), nullptr);
    // Only a vehicle is hurled on release; a crate gets no push.
    EXPECT_TRUE(crate.log.Named("PushFromPlayer").empty());
    // If the crate were still held, it would follow the hands 5 m to the side.
    hero->transform().SetPosition(Vector3(5, 0, 0));
    StepSeconds(0.2f);
    EXPECT_LT((crate.transform().position() - hands).magnitude(), 0.01f);  // no longer follows
}

TEST_F(HulkAlternativeWeaponTest, AHeldVehicleLeavesTheTrafficAndIsHurledOnRelease) {
    TestVehicle& car = Thing<TestVehicle>("Car", Vector3(0, 0.5f, 6));
    hero->ahead = Ref<ITelekinetic>(&car);
    punch->ActivateAlternativeAction();
    EXPECT_EQ(punch->GetCurrentCarToThrow(), &car);
    // The vehicle leaves the traffic within the activating call, with a damage factor of 1.5.
    EXPECT_EQ(car.log.calls, std::vector<std::string>{"RemovingWithTraffic(1.5)"});
    punch->DeactivateAlternativeAction();
    // The whole log is compared, so order counts: the vehicle is handed back to the traffic first
    // and then pushed with 3000, and nothing else is called.
    EXPECT_EQ(car.log.calls, (std::vector<std::string>{"RemovingWithTraffic(1.5)", "ReturningInTraffic()",
                                                       "PushFromPlayer(3000, 0)"}));
    EXPECT_EQ(punch->GetCurrentCarToThrow(), nullptr);
    EXPECT_EQ(hero->log.Named("SetStatusAlternativeFire").back(), "SetStatusAlternativeFire(false)");
}

TEST_F(HulkAlternativeWeaponTest, ABotAheadEndsTheActionAtOnceAndADestroyedBodyIsLetGo) {
    TestBot& bot = MakeBot(Vector3(0, 0, 4));
    hero->ahead = Ref<ITelekinetic>(&bot);
    punch->ActivateAlternativeAction();
    EXPECT_EQ(punch->GetTransformToThrow(), nullptr);
    // The action is given up before the status is touched, so neither true nor false is logged.
    EXPECT_TRUE(hero->log.Named("SetStatusAlternativeFire").empty());

    TestTelekineticBody& crate = Thing<TestTelekineticBody>("Crate", Vector3(0, 0.5f, 5));
    // The same weapon is used again, which shows that the abandoned action left nothing behind
    // that blocks the next one.
    hero->ahead = Ref<ITelekinetic>(&crate);
    punch->ActivateAlternativeAction();
    Destroy(&crate.gameObject());
    // The held body vanishes in mid-action, and the weapon has to drop its reference during its
    // own updates.
    StepSeconds(0.1f);
    EXPECT_EQ(punch->GetTransformToThrow(), nullptr);
    // No check follows: with nothing held, the release only has to return.
    punch->DeactivateAlternativeAction();
}

}  // namespace
}  // namespace sky::test
