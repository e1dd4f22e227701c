// The simple walker and its camera: stopping and accelerating with the
// stick, the run animation, the per-angle turn (350 -> 10 the long way), the
// fall speed, and the camera's states.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "framework/InputJoyStick.h"
#include "hero/SimpleCameraController.h"
#include "hero/SimplePlayerController.h"
#include "tests/hero/CombatTestSupport.h"

namespace sky::test {
namespace {

// Builds the whole walking scene by code, and each test calls BootScene first. The stick is driven
// by pointer events and keeps its value between frames, so one Push holds until Release.
class SimpleWalkerTest : public CombatTest {
protected:
    // Ground, a stick (range 120 px), the walker standing on the ground with
    // its animator child, and its camera 8 m behind and 4 m up.
    void BootScene(float yaw = 0.0f) {
        GameObject& ground = GameObject::Create("Ground");
        // The box is 1 m high and its centre is half a metre down, so the ground's surface lies at
        // y = 0.
        ground.transform().SetPosition(Vector3(0, -0.5f, 0));
        ground.AddComponent<BoxCollider>().SetSize(Vector3(200, 1, 200));

        GameObject& area = GameObject::Create("Stick");
        area.AddComponent<RectTransform>().SetSizeDelta(Vector2(400, 400));
        GameObject& base = GameObject::Create("Base", &area.transform());
        base.AddComponent<RectTransform>().SetSizeDelta(Vector2(200, 200));
        GameObject& thumb = GameObject::Create("Thumb", &area.transform());
        thumb.AddComponent<RectTransform>().SetSizeDelta(Vector2(80, 80));
        stick = &area.AddComponent<InputJoyStick>();
        stick->baseRectTransform = Ref<RectTransform>(base.GetComponent<RectTransform>());
        stick->thumbRectTransform = Ref<RectTransform>(thumb.GetComponent<RectTransform>());

        GameObject& walkerObject = GameObject::Create("Walker");
        // Kept inactive while its parts are wired, so the walker doesn't start before its joystick
        // and camera are set. The camera object is treated the same way.
        walkerObject.SetActive(false);
        // A hair above the height of 1 at which the walker rests, so it starts clear of the
        // ground.
        walkerObject.transform().SetPosition(Vector3(0, 1.01f, 0));
        walkerObject.transform().SetEulerAngles(Vector3(0, yaw, 0));
        walkerObject.AddComponent<CharacterController>();
        GameObject& model = GameObject::Create("Model", &walkerObject.transform());
        GameObject::Create("Body", &model.transform());
        animator = &model.AddComponent<Animator>();
        animator->SetRuntimeAnimatorController(
            AssetDatabase::Load<AnimatorController>("anim/controllers/Walker.json").Get());
        walker = &walkerObject.AddComponent<SimplePlayerController>();
        walker->joystick = Ref<InputJoyStick>(stick);

        GameObject& cameraObject = GameObject::Create("Camera");
        cameraObject.SetActive(false);
        // Relative to the walker this is 5 - 1.01 = 3.99 up and 8 back, the offset that the closer
        // look test divides by 1.5.
        cameraObject.transform().SetPosition(Vector3(0, 5, -8));
        cameraObject.AddComponent<Camera>().fieldOfView = 60.0f;
        camera = &cameraObject.AddComponent<SimpleCameraController>();
        camera->playerTransform = Ref<Transform>(&walkerObject.transform());
        walker->cameraController = Ref<SimpleCameraController>(camera);
        // The camera goes live before the walker, because the walker's start puts it into its
        // follow state. The step then lets both starts run.
        cameraObject.SetActive(true);
        walkerObject.SetActive(true);
        Step();
    }

    // The stick pushed fully toward `dir` (stick axes), or released.
    void Push(const Vector2& dir) {
        PointerEventData e;
        e.position = Vector2(500, 500);
        // The press sets the point from which the drag is measured. With a range of 120 px, a
        // `dir` of length 1 gives full deflection and a shorter one gives part of it.
        stick->OnPointerDown(e);
        e.position = Vector2(500, 500) + dir * 120.0f;
        stick->OnDrag(e);
    }
    void Release() {
        PointerEventData e;
        stick->OnPointerUp(e);
    }

    // These four are null until BootScene has run. The scene owns the objects, so the pointers
    // hold only as long as it does.
    InputJoyStick* stick = nullptr;
    SimplePlayerController* walker = nullptr;
    SimpleCameraController* camera = nullptr;
    Animator* animator = nullptr;
};

TEST_F(SimpleWalkerTest, TheStickReadsItsValueWithoutAHubAndTheWalkerStartsItsCamera) {
    BootScene();
    EXPECT_EQ(camera->GetCameraState(), CameraState::FollowPlayer) << "the walker's start";
    Push(Vector2(0, 1));
    // Read without a step in between: the pointer event alone updates the stick.
    EXPECT_NEAR(stick->Vertical(), 1.0f, 1e-5f);
    EXPECT_NEAR(stick->Horizontal(), 0.0f, 1e-5f);
    Release();
    EXPECT_EQ(stick->Direction(), Vector2::zero());
}

TEST_F(SimpleWalkerTest, PushedItAcceleratesWithTheRunAnimationAtAFifthOfItsSpeedAndReleasedItStopsAtOnce) {
    BootScene();
    Push(Vector2(1, 0));  // yaw atan2(0, 1) = 0: straight ahead
    Step();
    const float first = walker->GetCurrentVelocity();
    // With a step of 0.02 s, the factor of 0.2 gives 2 m/s after the first frame. The clamp keeps
    // a long step from overshooting the full speed.
    EXPECT_NEAR(first, 10.0f * 0.2f, 1e-4f) << "moveSpeed x clamp01(acceleration x step)";
    Step(4);
    const float later = walker->GetCurrentVelocity();
    EXPECT_GT(later, first);
    EXPECT_LT(later, 10.0f);
    EXPECT_EQ(walker->GetPlayerState(), PlayerState::Running);
    EXPECT_TRUE(animator->GetBool("Running"));
    // The run animation plays at normal speed when the walker moves at 5 m/s, and at double speed
    // when it reaches 10.
    EXPECT_NEAR(animator->speed(), later / 5.0f, 1e-4f);
    EXPECT_GT(walker->transform().position().z, 0.3f);

    Release();
    Step();
    // Exactly zero after one frame: speed builds up gradually but isn't eased down.
    EXPECT_EQ(walker->GetCurrentVelocity(), 0.0f);
    EXPECT_EQ(walker->GetPlayerState(), PlayerState::Idle);
    EXPECT_FALSE(animator->GetBool("Running"));
    // The animator's speed must go back to 1, or the idle animation would keep the pace of the
    // last run.
    EXPECT_FLOAT_EQ(animator->speed(), 1.0f);
}

TEST_F(SimpleWalkerTest, TurningFrom350To10GoesTheLongWayThrough180) {
    BootScene(350.0f);
    EXPECT_NEAR(walker->GetCurrentDir().y, 350.0f, 1e-3f);
    // 5 x 0.02 s = 0.1, so the first step covers 34 of the 340 degrees from 350 down to 10.
    walker->turnSpeed = 5.0f;  // a tenth of the gap a step (the default closes it in one)
    Push(Vector2(std::cos(10.0f * Mathf::Deg2Rad), std::sin(10.0f * Mathf::Deg2Rad)));  // atan2 = 10 degrees
    bool passed180 = false;
    for (int i = 0; i < 120; ++i) {
        Step();
        const float y = walker->GetCurrentDir().y;
        // The window is 40 degrees wide, and the steps near 180 are about 18 degrees, so the turn
        // can't jump over it unseen. A turn by the short way through 0 would not enter it.
        if (y < 200.0f && y > 160.0f) passed180 = true;
    }
    // After 120 steps of a tenth each, almost nothing of the 340 degree gap is left, well within
    // the half degree allowed below.
    EXPECT_TRUE(passed180);
    EXPECT_NEAR(walker->GetCurrentDir().y, 10.0f, 0.5f);
}

TEST_F(SimpleWalkerTest, TheFallSpeedBuildsByTheStepInTheAirAndIsResetOnTheGround) {
    BootScene();
    walker->transform().SetPosition(Vector3(0, 21, 0));
    // From y = 21, a fall of about 5 m leaves the walker near 16, inside the range of 14 to 17.
    Step(50);  // 1 s of fall: about 5 m, not 10 m a step
    const float y = walker->transform().position().y;
    EXPECT_GT(y, 14.0f);
    EXPECT_LT(y, 17.0f);
    // The 20 m drop takes about 2 s, so by 4 s in all the walker has been standing for a good
    // while. Without the reset, its fall speed would be close to 40 m/s by now.
    StepSeconds(3.0f);
    EXPECT_NEAR(walker->transform().position().y, 1.0f, 0.1f) << "on the ground";
    EXPECT_GT(walker->GetVerticalVelocity(), -1.0f) << "reset, not still growing";
}

TEST_F(SimpleWalkerTest, TheCamerasCloserLookComesOneAndAHalfTimesCloserAtSeventyDegrees) {
    BootScene();
    // So high that the camera covers the whole distance in a single step, and the positions can be
    // checked without waiting for it to ease in.
    camera->cameraFollowSpeed = 1000.0f;
    camera->ShowPlayerBigViewState();
    Step();
    const Vector3 p = camera->transform().position() - walker->transform().position();
    // 3.99 / 1.5 = 2.66 up and 8 / 1.5 = 5.33 back, so the offset shrinks along its own line and
    // the viewing direction is kept.
    EXPECT_NEAR(p.y, 3.99f / 1.5f, 0.02f);
    EXPECT_NEAR(p.z, -8.0f / 1.5f, 0.02f);
    EXPECT_NEAR(camera->GetComponent<Camera>()->fieldOfView, 70.0f, 1e-3f);

    camera->LookAtTarget(nullptr);
    EXPECT_EQ(camera->GetCameraState(), CameraState::CloserLook) << "no target: no change";
    // Leaves the follow state: the camera goes to the given x of 5 instead of the walker's 0,
    // again in one step.
    camera->SetQuestTargetCoords(Vector3(5, 0, 5));
    Step();
    EXPECT_NEAR(camera->transform().position().x, 5.0f, 1e-3f);
    EXPECT_FALSE(camera->FollowPlayerIsOn());
    GameObject& probe = GameObject::Create("Probe");
    // Placed on the camera's own axis, so the probe is in the middle of the view whatever way the
    // camera has turned.
    probe.transform().SetPosition(camera->transform().position() + camera->transform().forward() * 5.0f);
    EXPECT_TRUE(camera->InFrustum(&probe.transform()));
}

}  // namespace
}  // namespace sky::test
