// The scripted camera rig: its state table, the blend, the zoom, the shake
// and its guards, the on-screen test, and when it asks for the game controller.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "hero/CameraController.h"
#include "tests/hero/CombatTestSupport.h"

namespace sky::test {
namespace {

// Puts a CameraController in a small scene and checks where its camera goes. A test boots the
// scene, builds a rig at a fixed offset from the hero, picks a state and steps frames; in each
// frame the rig moves toward that state's goal by its follow speed times the frame time, clamped
// to 1. A speed of 1000 therefore reaches the goal in one step, which lets tests compare exact
// positions. The shake keeps an offset of its own, which reaches the position only with
// smoothMovement off.
constexpr float kEps = 1e-4f;

class CameraControllerTest : public CombatTest {
protected:
    // A rig 5 m behind and 3 m above the hero at `heroAt`, the camera at 60 degrees.
    CameraController& MakeRig(const Vector3& heroAt = Vector3(0, 0, 0), bool withHero = true) {
        if (withHero) hero = &MakeHero(0.0f, heroAt);
        GameObject& go = GameObject::Create("Rig");
        // The rig is placed before the controller is added, because its follow offset comes from
        // this position: (10, 3, -5) less a hero at (10, 0, 0) is (0, 3, -5).
        go.transform().SetPosition(heroAt + Vector3(0, 3, -5));
        go.AddComponent<Camera>().fieldOfView = 60.0f;
        return go.AddComponent<CameraController>();
    }
    static void ExpectNear(const Vector3& a, const Vector3& b) {
        EXPECT_NEAR(a.x, b.x, kEps);
        EXPECT_NEAR(a.y, b.y, kEps);
        EXPECT_NEAR(a.z, b.z, kEps);
    }

    // Stays null until MakeRig makes a hero, and is not cleared when a test destroys that hero.
    TestPlayerController* hero = nullptr;
};

TEST_F(CameraControllerTest, StartsLookingAtTheLevelOriginWithItsAuthoredOffsetAndStaysThere) {
    Boot();
    CameraController& rig = MakeRig(Vector3(10, 0, 0));
    rig.freezeZoom = false;
    rig.cameraFollowSpeed = 1000.0f;  // t = 1: the goal at once
    // The hero stands at x = 10, so ending at the origin plus the offset shows that the hero is
    // not being followed. The many steps show that the rig does not drift later.
    Step(30);
    EXPECT_EQ(rig.GetCameraState(), CameraState::LookAtLevel);
    ExpectNear(rig.GetFollowOffset(), Vector3(0, 3, -5));
    ExpectNear(rig.transform().position(), Vector3(0, 3, -5));
}

// One row of the table: enter switches the state through a public operation, and the other fields
// are what a single full-speed step must then give.
struct StateCase {
    const char* name;
    void (*enter)(CameraController&, Transform& target);
    Vector3 goal;  // with the hero at (10, 0, 0), the target at (0, 0, 20), the point (-4, 2, 0)
    float fov;
    CameraState state;
};

// Each goal is the point looked at plus the offset (0, 3, -5) divided by the state's zoom, 1.1 for
// LookAtTarget and 1.5 for CloserLook. For the killer at (0, 0, 20) with no zoom that is (0, 3,
// 15).
const StateCase kStates[] = {
    {"FollowPlayer", [](CameraController& c, Transform&) { c.SetFollowPlayerState(); }, Vector3(10, 3, -5), 60,
     CameraState::FollowPlayer},
    {"FollowPlayerKiller", [](CameraController& c, Transform& t) { c.OnPlayerKilled(&t); }, Vector3(0, 3, 15), 60,
     CameraState::FollowPlayerKiller},
    {"LookAtTarget", [](CameraController& c, Transform& t) { c.LookAtTarget(&t); },
     Vector3(0, 0, 20) + Vector3(0, 3, -5) / 1.1f, 60, CameraState::LookAtTarget},
    {"CloserLook", [](CameraController& c, Transform&) { c.ShowPlayerBigViewState(); },
     Vector3(10, 0, 0) + Vector3(0, 3, -5) / 1.5f, 70, CameraState::CloserLook},
    {"House", [](CameraController& c, Transform&) { c.OnPlayerEnteredToHouse(); },
     Vector3(10, 0, 0) + Vector3(0, 3, -5) / 1.5f, 70, CameraState::CloserLook},
    {"LookAtPosition", [](CameraController& c, Transform&) { c.SetQuestTargetCoords(Vector3(-4, 2, 0)); },
     Vector3(-4, 5, -5), 60, CameraState::LookAtPosition},
};

class CameraStateTable : public CameraControllerTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(CameraStateTable, EachStateSetsItsGoalZoomAndFieldOfView) {
    const StateCase& c = GetParam();
    Boot();
    CameraController& rig = MakeRig(Vector3(10, 0, 0));
    rig.cameraFollowSpeed = 1000.0f;
    GameObject& target = GameObject::Create("Target");
    target.transform().SetPosition(Vector3(0, 0, 20));
    c.enter(rig, target.transform());
    // The state changes inside the call, while the position and field of view wait for the next
    // step.
    EXPECT_EQ(rig.GetCameraState(), c.state);
    const Quaternion before = rig.transform().rotation();
    Step();
    ExpectNear(rig.transform().position(), c.goal);
    EXPECT_NEAR(rig.GetComponent<Camera>()->fieldOfView, c.fov, kEps);
    EXPECT_EQ(rig.transform().rotation(), before) << "the rig never turns";
}

// Makes one test per row, so a new row in kStates is run without further code.
INSTANTIATE_TEST_SUITE_P(States, CameraStateTable, ::testing::ValuesIn(kStates));

TEST_F(CameraControllerTest, BlendsByTheClampedFollowSpeedAndFreezeZoomKeepsTheFullOffset) {
    Boot();
    CameraController& rig = MakeRig(Vector3(10, 0, 0));
    rig.cameraFollowSpeed = 10.0f;  // t = 0.2 a step
    rig.ShowPlayerBigViewState();
    // The zoom of 1.5 shrinks the offset to (0, 2, -3.333). A fifth of the way there puts the rig
    // at (10, 2.8, -4.667).
    Step();
    // From (10, 3, -5) toward (10, 2, -3.333) by 0.2; the field of view 60 -> 62.
    ExpectNear(rig.transform().position(), Vector3(10, 3, -5) + (Vector3(10, 2, -5.0f / 1.5f) - Vector3(10, 3, -5)) * 0.2f);
    EXPECT_NEAR(rig.GetComponent<Camera>()->fieldOfView, 62.0f, kEps);

    rig.freezeZoom = true;
    rig.cameraFollowSpeed = 1000.0f;
    Step();
    ExpectNear(rig.transform().position(), Vector3(10, 3, -5));
    EXPECT_NEAR(rig.GetComponent<Camera>()->fieldOfView, 70.0f, kEps) << "freezing the zoom keeps the field of view's blend";
}

TEST_F(CameraControllerTest, TheShakeExampleStartsAtCosineOfTenFrameTimesAndEndsAtZeroAfterItsTime) {
    Boot();
    CameraController& rig = MakeRig();
    // Without this the follow would leave the shake out of the position.
    rig.smoothMovement = false;
    rig.cameraFollowSpeed = 1000.0f;
    rig.SetFollowPlayerState();
    Step();  // settled at the goal, one frame's time known
    // The routine's first frame runs inside the call.
    rig.SetCameraShake(10.0f, 1.0f, 1.0f);
    EXPECT_NEAR(rig.GetShakeOffset().y, std::cos(10.0f * kFrame), 1e-4f);
    // The follow, first in a frame, adds the offset the last frame left.
    const Vector3 offset = rig.GetShakeOffset();
    Step();
    ExpectNear(rig.transform().position(), Vector3(0, 3, -5) + offset);
    Step(9);
    EXPECT_NE(rig.GetShakeOffset(), Vector3::zero());
    // The end comes in the first frame that resumes with 1 s passed (float
    // sums may take one more), and the offset stays zero after it.
    Step(41);
    // 1 + 9 + 41 = 51 frames of 0.02 s make 1.02 s, one frame more than the shake's second needs.
    EXPECT_EQ(rig.GetShakeOffset(), Vector3::zero());
    Step(5);
    EXPECT_EQ(rig.GetShakeOffset(), Vector3::zero());
    ExpectNear(rig.transform().position(), Vector3(0, 3, -5));
}

TEST_F(CameraControllerTest, SmoothMovementIgnoresTheShake) {
    Boot();
    CameraController& rig = MakeRig();
    // smoothMovement keeps its default here, which is on.
    rig.cameraFollowSpeed = 1000.0f;
    rig.SetFollowPlayerState();
    Step();
    rig.SetCameraShake(10.0f, 1.0f, 1.0f);
    for (int i = 0; i < 10; ++i) {
        Step();
        ExpectNear(rig.transform().position(), Vector3(0, 3, -5));
    }
    EXPECT_NE(rig.GetShakeOffset(), Vector3::zero()) << "the offset changes, the camera does not";
}

TEST_F(CameraControllerTest, ARunawayShakeNeverLeavesTheCameraAtANonNumberInEitherMode) {
    Boot();
    CameraController& zoomed = MakeRig();
    // The first rig has already made the hero, so this one asks for none and both follow the same
    // one.
    CameraController& frozen = MakeRig(Vector3::zero(), false);
    frozen.freezeZoom = true;
    for (CameraController* rig : {&zoomed, &frozen}) {
        rig->smoothMovement = false;
        rig->cameraFollowSpeed = 1000.0f;
        rig->SetFollowPlayerState();
        rig->SetCameraShake(10.0f, 1.0f, 1.0f);  // its frequency overflows within the second
    }
    // 60 frames last 1.2 s, covering the whole shake and some frames after it.
    for (int i = 0; i < 60; ++i) {
        Step();
        for (CameraController* rig : {&zoomed, &frozen}) {
            const Vector3 p = rig->transform().position();
            // ASSERT stops at the first bad frame, so the message names the frame where it began.
            // isfinite rejects infinities as well as NaN.
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z))
                << (rig->freezeZoom ? "frozen" : "zoomed") << ", frame " << i;
        }
    }
}

TEST_F(CameraControllerTest, AShakeWithoutAmplitudeOrTimeIsIgnored) {
    Boot();
    CameraController& rig = MakeRig();
    rig.smoothMovement = false;
    // Zero and negative values are tried for each argument while the other stays valid. The first
    // entry's std::pair gives the list its element type.
    for (auto [amplitude, time] : {std::pair{0.0f, 1.0f}, {1.0f, 0.0f}, {-1.0f, 1.0f}, {1.0f, -2.0f}}) {
        rig.SetCameraShake(10.0f, amplitude, time);
        Step(3);
        // A shake sets its offset already inside the call, so one started by mistake would show
        // here.
        EXPECT_EQ(rig.GetShakeOffset(), Vector3::zero()) << amplitude << ", " << time;
    }
}

TEST_F(CameraControllerTest, InFrustumIsStrictOnTheEdgesAndFalseBehind) {
    Boot();
    CameraController& rig = MakeRig();
    Camera& cam = *rig.GetComponent<Camera>();
    GameObject& probe = GameObject::Create("Probe");
    // Puts the probe at the world point behind a viewport position, z being the distance from the
    // camera, then asks the rig about it.
    auto at = [&](const Vector3& viewport) {
        probe.transform().SetPosition(cam.ViewportToWorldPoint(viewport));
        return rig.InFrustum(&probe.transform());
    };
    EXPECT_TRUE(at(Vector3(0.5f, 0.5f, 10)));
    EXPECT_TRUE(at(Vector3(0.01f, 0.99f, 10)));
    EXPECT_FALSE(at(Vector3(0.0f, 0.5f, 10)));
    EXPECT_FALSE(at(Vector3(1.0f, 0.5f, 10)));
    EXPECT_FALSE(at(Vector3(0.5f, 0.0f, 10)));
    EXPECT_FALSE(at(Vector3(0.5f, 1.0f, 10)));
    // A point straight behind still projects to the middle of the view, so only its depth can rule
    // it out.
    probe.transform().SetPosition(rig.transform().position() - rig.transform().forward() * 10.0f);
    EXPECT_FALSE(rig.InFrustum(&probe.transform())) << "behind the camera";
    EXPECT_FALSE(rig.InFrustum(nullptr));
}

TEST_F(CameraControllerTest, LookAtNothingIsIgnoredAndTheOtherOperationsSetTheirStates) {
    Boot();
    CameraController& rig = MakeRig();
    rig.LookAtTarget(nullptr);
    EXPECT_EQ(rig.GetCameraState(), CameraState::LookAtLevel);
    rig.OnPlayerEnteredToHouse();
    EXPECT_EQ(rig.GetCameraState(), CameraState::CloserLook);
    // Leaving the house returns to following the player, not to the state held before entering.
    rig.OnPlayerLeftHouse();
    EXPECT_TRUE(rig.FollowPlayerIsOn());
    EXPECT_EQ(rig.GetCameraTransform(), &rig.transform());
    GameObject& water = GameObject::Create("Water");
    rig.waterObj = Ref<GameObject>(&water);
    rig.SetInWater(false);
    EXPECT_FALSE(water.activeSelf());
    rig.SetInWater(true);
    EXPECT_TRUE(water.activeSelf());
}

TEST_F(CameraControllerTest, WithoutAHeroInTheSceneItFollowsTheGameControllersHeroOnceAsked) {
    Boot();
    CameraController& rig = MakeRig(Vector3::zero(), false);
    rig.cameraFollowSpeed = 1000.0f;
    EXPECT_EQ(rig.GetPlayerTransform(), nullptr);
    // Made after the rig, so the rig can reach this hero only by asking later.
    TestPlayerController& late = MakeHero(0.0f, Vector3(7, 0, 0));
    game->hero = Ref<PlayerController>(&late);
    Step(3);
    EXPECT_EQ(rig.GetPlayerTransform(), nullptr) << "looking at the level needs no hero";
    // Following needs a hero, so the next step fetches the one set on the game controller and
    // moves to it at once.
    rig.SetFollowPlayerState();
    Step();
    EXPECT_EQ(rig.GetPlayerTransform(), late.GetTransform());
    ExpectNear(rig.transform().position(), Vector3(7, 3, -5));
}

TEST_F(CameraControllerTest, OnPlayerSpawnedFindsTheNewHero) {
    Boot();
    CameraController& rig = MakeRig();
    rig.cameraFollowSpeed = 1000.0f;
    Destroy(&hero->gameObject());
    // Lets the old hero go before the next is made, so OnPlayerSpawned has one hero to find.
    Step();
    TestPlayerController& next = MakeHero(0.0f, Vector3(0, 0, 9));
    rig.OnPlayerSpawned();
    Step();
    EXPECT_EQ(rig.GetPlayerTransform(), next.GetTransform());
    // The offset from the first hero is kept: (0, 0, 9) + (0, 3, -5) = (0, 3, 4).
    ExpectNear(rig.transform().position(), Vector3(0, 3, 4));
}

}  // namespace
}  // namespace sky::test
