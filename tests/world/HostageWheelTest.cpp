// The hostage wheel: speed commands from the floor button and telekinesis,
// the release rules and the throw, the rotator's easing and turn, and the
// wheel as a hit target.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/world/WorldTestSupport.h"
#include "world/FloorButton.h"
#include "world/RotatingWheelController.h"
#include "world/WheelRotator.h"

namespace sky::test {
namespace {

// Runs a hostage wheel in the stepped test world and checks what its speed commands and its
// release do. MakeWheel wires a hostage, a floor button, a rotator and a rope to one wheel and
// stores them in the fixture, where the tests read them. Commands set a target speed on the
// rotator, which eases towards it frame by frame; the wheel frees the hostage when the eased speed
// leaves the release limits or the hostage is dead. A wheel must therefore be stepped before its
// release can be checked.
class HostageWheelTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        BootWorld();
    }

    // slow 2 < release below 5 <= normal 10 <= release above 20 < fast 30;
    // both rates 30 rpm a second.
    void MakeWheel(float startSpeed = 10.0f) {
        hostage = &Bot("Hostage", Vector3(0, 1, 0));
        button = &Make<FloorButton>("Button", Vector3(20, 0, 0));
        GameObject& go = GameObject::Create("Wheel");
        // Built while inactive, so the components wake with their references and speeds already
        // set.
        go.SetActive(false);
        go.transform().SetPosition(Vector3(0, 1, 0.5f));
        BoxCollider& box = go.AddComponent<BoxCollider>();
        box.SetIsTrigger(true);
        rotator = &go.AddComponent<WheelRotator>();
        rotator->defaultStartRotationSpeed = startSpeed;
        rope = Ref<GameObject>(&GameObject::Create("Rope", &go.transform()));
        wheel = &go.AddComponent<RotatingWheelController>();
        wheel->wheelCollider = Ref<Collider>(&box);
        wheel->hostage = Ref<PatrollingBot>(hostage);
        wheel->rotator = Ref<WheelRotator>(rotator);
        wheel->floorButton = Ref<FloorButton>(button);
        wheel->stuff.emplace_back(rope.Get());
        wheel->force = 800;
        wheel->radius = 4;
        wheel->slowRotationSpeed = 2;
        wheel->normalRotationSpeed = 10;
        wheel->fastRotationSpeed = 30;
        wheel->accelerationRate = 30;
        wheel->slowingDownRate = 30;
        wheel->minSpeedForRelease = 5;
        wheel->maxSpeedForRelease = 20;
        go.SetActive(true);
        // The first frame lets the wheel start before a test commands it.
        Step();
    }

    // Reports of the freed hostage (the button reports its own press too).
    int Releases() const {
        const std::vector<std::string> all = quests->log.Named("OnPuzleSolved");
        return static_cast<int>(std::count(all.begin(), all.end(), "OnPuzleSolved(Hostage)"));
    }

    TestBot* hostage = nullptr;
    FloorButton* button = nullptr;
    WheelRotator* rotator = nullptr;
    RotatingWheelController* wheel = nullptr;
    Ref<GameObject> rope;  // gone once the release destroys it
};

TEST_F(HostageWheelTest, TheButtonOverridesGrabbingAndItsReleaseRestoresTheNormalSpeed) {
    MakeWheel();
    wheel->StartDragging(heroBody);
    // Targets are compared exactly because a command assigns them at once; only the current speed
    // is eased.
    EXPECT_EQ(rotator->targetRotationSpeed, 30.0f);
    button->Push();
    Step();
    EXPECT_EQ(rotator->targetRotationSpeed, 2.0f) << "a press slows a held wheel";
    wheel->EndDragging();
    wheel->StartDragging(heroBody);
    EXPECT_EQ(rotator->targetRotationSpeed, 2.0f) << "grabbing and letting go change nothing while pressed";
    // The wheel is still held here, yet the target becomes the normal 10 and not the fast 30.
    button->ResetState();
    Step();
    EXPECT_EQ(rotator->targetRotationSpeed, 10.0f) << "the button's release commands the normal speed, held or not";
    // Two frames change the speed by at most 0.6 rpm each, so it stays near 10, between the limits
    // 5 and 20.
    EXPECT_EQ(Releases(), 0);
}

// From 10 rpm at 30 rpm a second a held wheel passes 20 after about 0.34 s and a slowed one drops
// below 5 after about 0.18 s, both within the second that is stepped. A start at 3 is already
// below the limit and needs no command.
TEST_F(HostageWheelTest, ReleaseRules) {
    struct Case {
        const char* what;
        float startSpeed;
        int action;  // 0 hold the wheel, 1 press the button, 2 kill the hostage, 3 nothing
        bool thrown;
    };
    const std::vector<Case> cases = {
        {"held above the limit", 10, 0, true},
        {"slowed by the button", 10, 1, false},
        {"dead on the wheel", 10, 2, true},
        {"starting below the limit", 3, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        quests->log.calls.clear();
        MakeWheel(c.startSpeed);
        if (c.action == 0) wheel->StartDragging(heroBody);
        if (c.action == 1) button->Push();
        if (c.action == 2) hostage->Die();
        StepSeconds(1.0f);
        EXPECT_TRUE(wheel->IsHostReleased());
        EXPECT_EQ(Releases(), 1);
        EXPECT_FALSE(wheel->wheelCollider->isTrigger()) << "the wheel turns solid";
        // The null test comes first, since a Ref to a destroyed object must not be followed.
        EXPECT_TRUE(!rope || rope->isDestroyPending()) << "the restraints go";
        // Force 800 and radius 4 come from MakeWheel, and the point is the wheel's own position
        // (0, 1, 0.5).
        const std::vector<std::string> expected =
            c.thrown ? std::vector<std::string>{"Push(800, (0.00, 1.00, 0.50), 4, 0, 3, null)"} : std::vector<std::string>{};
        EXPECT_EQ(hostage->log.Named("Push"), expected);
        EXPECT_EQ(hostage->log.Named("SetHelpBeggingState"),
                  c.thrown ? std::vector<std::string>{"SetHelpBeggingState(false, )"} : std::vector<std::string>{});
        // Released once: later speeds and a death report nothing.
        wheel->StartDragging(heroBody);
        hostage->Die();
        StepSeconds(1.0f);
        EXPECT_EQ(Releases(), 1);
        Destroy(&wheel->gameObject());
        Destroy(&hostage->gameObject());
        Destroy(&button->gameObject());
        // The step carries out the pending destroys, so the next case builds its wheel in an empty
        // spot.
        Step();
    }
}

TEST_F(HostageWheelTest, TheRotatorEasesByRateTimesFrameAndTurnsSixDegreesPerRpmASecond) {
    GameObject& go = GameObject::Create("Rotor");
    go.SetActive(false);
    WheelRotator& r = go.AddComponent<WheelRotator>();
    r.defaultStartRotationSpeed = 60;
    // Start and target are equal, so the five frames turn at a constant 60 rpm: 5 * 0.02 s * 360 =
    // 36 degrees.
    r.targetRotationSpeed = 60;
    r.accelerationRate = 30;
    go.SetActive(true);
    Step(5);
    EXPECT_NEAR(go.transform().localEulerAngles().z, 5 * 0.02f * 360.0f, 0.05f) << "60 rpm turn 360 degrees a second";
    r.targetRotationSpeed = 70;
    Step();
    EXPECT_NEAR(r.GetCurrentRotation(), 60.6f, 1e-4f) << "0.6 a frame towards the target";
    // The gap is 0.3 and the step 0.6, so an unclamped step would overshoot to 61.2.
    r.targetRotationSpeed = 60.9f;
    Step();
    EXPECT_FLOAT_EQ(r.GetCurrentRotation(), 60.9f) << "a target within the step is reached exactly";
}

TEST_F(HostageWheelTest, AimAndDebuffCallersGetAnEmptyListAndTheWheelItself) {
    MakeWheel();
    // Calls go through the interface, as callers that know only a hit target make them.
    IHittable& target = *wheel;
    EXPECT_TRUE(target.GetDebuffs().empty());
    ASSERT_NE(target.GetHitPivot(), nullptr);
    EXPECT_EQ(target.GetHitPivot(), &wheel->transform());
    EXPECT_EQ(target.GetHitPivot()->position(), wheel->transform().position());
    std::vector<Ref<DebuffInfo>> conflicting;
    EXPECT_FALSE(target.HasConflictingDebuffs(MagicSchool::Fire, conflicting));
    target.GetDamage(50, MagicSchool::Fire, false);
    target.ApplyDebuff(&MakeDebuff("Burn", MagicSchool::Fire));
    EXPECT_FALSE(target.IsDead());
    EXPECT_TRUE(target.GetDebuffs().empty());
}

}  // namespace
}  // namespace sky::test
