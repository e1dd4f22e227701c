/*
 * Turns and moves a walker from stick input once per physics step. Rotate comes first, so the move
 * that follows goes along the new forward axis; a direction read from the stick during that move
 * turns the walker in the next step. Speed, facing and fall speed persist between steps, and
 * ChangeState keeps the animator's running flag in line with the speed.
 */
#include "hero/SimplePlayerController.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CharacterController.h"
#include "framework/InputJoyStick.h"
#include "hero/SimpleCameraController.h"

namespace sky {

void SimplePlayerController::Describe(TypeBuilder<SimplePlayerController>& t) {
    t.Base<MonoBehaviour>();
    t.Field("moveSpeed", &SimplePlayerController::moveSpeed).NonNegative();
    t.Field("acceleration", &SimplePlayerController::acceleration).NonNegative();
    t.Field("turnSpeed", &SimplePlayerController::turnSpeed).NonNegative();
    t.Field("gravity", &SimplePlayerController::gravity);
    t.Field("inputModifier", &SimplePlayerController::inputModifier);
    t.Field("joystick", &SimplePlayerController::joystick);
    t.Field("cameraController", &SimplePlayerController::cameraController);
}

void SimplePlayerController::Awake() {
    SetupAnimator();
    characterController = Ref<CharacterController>(GetComponent<CharacterController>());
}

void SimplePlayerController::SetupAnimator() { animator = Ref<Animator>(GetComponentInChildren<Animator>()); }

void SimplePlayerController::Start() {
    inputsActive = true;
    playerState = PlayerState::Idle;
    currentVelocity = 0.0f;
    jumpVelocity = 0.0f;
    // Both start from the placed facing, so the walker does not turn until the stick is used.
    currentDir = targetDir = transform().eulerAngles();
    if (SimpleCameraController* camera = cameraController.Get()) camera->OnPlayerSpawned();
}

void SimplePlayerController::FixedUpdate() {
    Rotate();
    ProccessMovement();
}

void SimplePlayerController::Rotate() {
    // Each angle on its own, so 350 -> 10 turns back through 180.
    const float k = Mathf::Clamp01(turnSpeed * Time::deltaTime());
    // At turnSpeed 120 and a 0.02 s step the factor is clamped to 1 and the turn ends in one step;
    // at 10 it covers 0.2 of the gap.
    currentDir += (targetDir - currentDir) * k;
    transform().SetRotation(Quaternion::Euler(currentDir));
}

void SimplePlayerController::ProccessMovement() {
    const float dt = Time::deltaTime();
    // With inputs off the last speed is kept, and the move below still carries the walker on and
    // lets it fall.
    if (inputsActive) {
        const InputJoyStick* stick = joystick.Get();
        const Vector2 direction = stick ? stick->Direction() : Vector2::zero();
        if (direction.magnitude() > 0.0f) {
            // With the default factors, stick right (1, 0) gives yaw 0 and stick up (0, 1) gives
            // 90; a factor of -1 mirrors its axis.
            const float yaw = std::atan2(inputModifier.y * direction.y, inputModifier.x * direction.x) * Mathf::Rad2Deg;
            targetDir = Vector3(0.0f, yaw, 0.0f);
            // From rest with the defaults and 0.02 s steps this gives 2, then 3.6 m/s; releasing
            // the stick stops at once.
            currentVelocity += (moveSpeed - currentVelocity) * Mathf::Clamp01(acceleration * dt);
        } else {
            currentVelocity = 0.0f;
            if (Animator* a = animator.Get()) a->SetBool(RunningHash, false);
        }
        Animator* a = animator.Get();
        if (currentVelocity < MovementSpeedEpsilon) {
            // Restores the normal playback rate, which running at 10 m/s had set to 10 / 5 = 2.
            if (a) a->SetSpeed(1.0f);
            ChangeState(PlayerState::Idle);
        } else {
            if (a) a->SetSpeed(currentVelocity / AnimationSpeedDivider);
            ChangeState(PlayerState::Running);
        }
    }
    CharacterController* controller = characterController.Get();
    if (!controller) return;
    // The fall speed builds up in the air and moves by the step; on the
    // ground it starts again from one step's pull, which keeps the
    // controller touching the ground.
    if (controller->isGrounded()) jumpVelocity = 0.0f;
    // With gravity 10 and 0.02 s steps this is -0.2 m/s on the ground and about -10 after a second
    // in the air.
    jumpVelocity -= gravity * dt;
    controller->Move(transform().forward() * (currentVelocity * dt) + Vector3::up() * (jumpVelocity * dt));
}

void SimplePlayerController::ChangeState(PlayerState state) {
    if (state == playerState) return;
    playerState = state;
    if (state == PlayerState::Running || state == PlayerState::Idle) {
        inputsActive = true;
        if (Animator* a = animator.Get()) a->SetBool(RunningHash, state == PlayerState::Running);
    }
}

}  // namespace sky
