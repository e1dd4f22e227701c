#pragma once
// A walking character without the full hero: a character controller moved
// by an on-screen stick, turned smoothly toward the stick's direction (a
// plain blend of each Euler angle, without wrap-around at 360) and a run
// animation whose speed follows the walking speed. Its camera starts
// following it when it starts.
#include "engine/anim/AnimHash.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "hero/PlayerState.h"

namespace sky {

class Animator;
class CharacterController;
class InputJoyStick;
class SimpleCameraController;
class Transform;

class SimplePlayerController : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<SimplePlayerController>& t);

    static constexpr float MovementSpeedEpsilon = 0.05f;
    static constexpr int RunningHash = AnimHash("Running");
    // The run animation plays at walking speed / this.
    static constexpr float AnimationSpeedDivider = 5.0f;

    // --- Authored settings ----------------------------------------------------
    float moveSpeed = 10.0f;     // m/s
    float acceleration = 10.0f;  // per second
    float turnSpeed = 120.0f;    // per second
    float gravity = 10.0f;
    Vector2 inputModifier{1.0f, 1.0f};  // factors on the stick's horizontal and vertical values
    Ref<InputJoyStick> joystick;
    Ref<SimpleCameraController> cameraController;

    Transform* GetTransform() { return &transform(); }
    // The first animator among the children.
    void SetupAnimator();
    void ChangeState(PlayerState state);
    void ProccessCurrentState() {}
    void Rotate();
    void ProccessMovement();

    PlayerState GetPlayerState() const { return playerState; }
    float GetCurrentVelocity() const { return currentVelocity; }
    float GetVerticalVelocity() const { return jumpVelocity; }
    const Vector3& GetCurrentDir() const { return currentDir; }
    const Vector3& GetTargetDir() const { return targetDir; }
    bool AreInputsActive() const { return inputsActive; }

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    Ref<CharacterController> characterController;
    Ref<Animator> animator;
    PlayerState playerState = PlayerState::Idle;
    bool inputsActive = false;
    float currentVelocity = 0.0f;
    float jumpVelocity = 0.0f;  // vertical speed, m/s
    Vector3 currentDir;         // Euler angles, degrees
    Vector3 targetDir;
};

}  // namespace sky
