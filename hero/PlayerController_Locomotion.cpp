// The hero's locomotion: the state machine of each physics step, ground
// movement, take-off, flight and gliding, the flight to a hook point, the
// look, the camera bob and damage shake, footsteps, the spawn pose and
// teleports.
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "flow/IGameController.h"
#include "flow/IQuestsManager.h"
#include "flow/ITutorialManager.h"
#include "flow/PlayerUpgrade.h"
#include "flow/QuestInfo.h"
#include "framework/ISoundManager.h"
#include "hero/HookPoint.h"
#include "hero/PlayerController.h"
#include "ui/IGameUIController.h"

namespace sky {

namespace {

// The sphere's centre travels 1.0 down and its radius adds 0.25, so level floor up to 1.25 below
// the origin of the cast counts as ground.
constexpr float kGroundCheckRadius = 0.25f;
constexpr float kGroundCheckDistance = 1.0f;
constexpr float kElevatorRayDistance = 1.0f;
constexpr float kCameraEaseRate = 10.0f;

}  // namespace

// --- Queries and simple operations --------------------------------------------------

Transform* PlayerController::GetTransform() const { return &transform(); }

Rigidbody* PlayerController::Body() const { return body.Get(); }

bool PlayerController::IsRunning() const { return currentVelocity > 0.0f; }

// The factors multiply. With moveSpeed 5, an upgrade of 0.2, a temporary boost of 0.5 and
// cheatSpeed 1 the result is 5 * 1.2 * 1.5 = 9. Without a game controller the upgrade counts as 0.
float PlayerController::GetSpeed() const {
    const float upgrade = gameController ? gameController->GetPlayerUpgradeValue(PlayerUpgrade::MoveSpeed) : 0.0f;
    const float boost = isMovementBoosted ? 1.0f + movementTemporaryBoost : 1.0f;
    return moveSpeed * (1.0f + upgrade) * boost * cheatSpeed;
}

float PlayerController::GetMass() const { return body ? body->mass() : 0.0f; }

void PlayerController::SetCheatSpeed(float value) { cheatSpeed = value; }

void PlayerController::Activate() { inputsActive = true; }

// The speed is cleared too, because GroundMovement skips its speed update while inputs are off and
// would go on moving the hero with the old value. Entering Idle, Running or Flying through
// ChangeState turns the inputs on again.
void PlayerController::Deactivate() {
    currentVelocity = 0.0f;
    inputsActive = false;
}

bool PlayerController::CanHookToPoint() const { return inputsActive && currentHealth > 0.0f; }

void PlayerController::SetHookPoint(HookPoint* hookPoint) { currentHookPoint = Ref<HookPoint>(hookPoint); }

void PlayerController::OnSuperheroBulletLaunched() {
    if (currentMagic != MagicSchool::SpiderManWeb || !currentHookPoint) return;
    inputsActive = false;
    ChangeState(PlayerState::Hooking);
}

void PlayerController::StartHookingState() {
    inputsActive = false;
    ChangeState(PlayerState::Hooking);
}

// Gives back the inputs and leaves playerState alone; leaving the Hooking state is done in
// Hooking.
void PlayerController::StopHookingState() { inputsActive = true; }

void PlayerController::SetCharacterControllerEnabled(bool enabled) {
    if (CharacterController* cc = characterController.Get()) cc->SetEnabled(enabled);
}

// With a cast prepared the state stays as it is, since entering Flying would run MagicReset and
// drop the aim. The controller goes off either way.
void PlayerController::SetFlyState() {
    SetCharacterControllerEnabled(false);
    if (!preparedToCast) ChangeState(PlayerState::Flying);
}

// --- States -------------------------------------------------------------------------

void PlayerController::ChangeState(PlayerState state) {
    // GroundMovement asks for Idle or Running at each step. Without this return the entry work
    // below would run again every time, and MagicReset would cancel a prepared cast.
    if (state == playerState) return;
    playerState = state;
    switch (state) {
        case PlayerState::Idle:
        case PlayerState::Running:
            SetCharacterControllerEnabled(true);
            currFlyTime = 0.0f;
            inputsActive = true;
            ShowFlyVisuals(false);
            MagicReset();
            // PlayFootstepsSound tests the ground, the speed and the delay itself, so quick
            // changes between Idle and Running do not stack sounds.
            if (state == PlayerState::Running) PlayFootstepsSound();
            break;
        case PlayerState::Flying:
            // Flight writes the transform directly, so the controller is off. currJumpVelocity is
            // kept on purpose of the climb: Push adds the take-off speed right after this entry,
            // and Flight uses it up.
            SetCharacterControllerEnabled(false);
            currFlyTime = 0.0f;
            inputsActive = true;
            MagicReset();
            break;
        case PlayerState::Aiming:
            // This flag also holds the state: SetFlyState and the landing in Flight leave the
            // state alone while it is set.
            preparedToCast = true;
            break;
        case PlayerState::Hooking:
            SetCharacterControllerEnabled(false);
            currFlyTime = 0.0f;
            // Unlike Flying, this entry drops the jump speed, so no leftover climb or fall carries
            // on when the hero lets go of the hook point.
            currJumpVelocity = 0.0f;
            inputsActive = false;
            break;
    }
}

// An open screen blocks at once; otherwise the tutorial decides. A missing UI controller or
// tutorial manager blocks nothing.
bool PlayerController::ControlsBlocked() const {
    if (uiController && uiController->IsAnyScreenOpened()) return true;
    return tutorialManager && !tutorialManager->IsTapAvailableOnElement(UIElementName::controls);
}

Camera* PlayerController::EyeCamera() {
    // The camera and its transform are looked up on first use and kept. An empty reference leads
    // to a new lookup at the next call, so callers must accept null until a main camera exists.
    if (!cameraController) cameraController = Ref<Camera>(Camera::main());
    Camera* eye = cameraController.Get();
    if (eye && !cameraTransform) cameraTransform = Ref<Transform>(&eye->transform());
    return eye;
}

void PlayerController::MoveFovToward(float target) {
    Camera* eye = EyeCamera();
    if (!eye) return;
    // Unscaled time keeps the zoom at the same pace when game time is slowed. With fovChangeSpeed
    // 60 and a frame of 0.02 s the view changes by at most 1.2 degrees.
    eye->fieldOfView = Mathf::MoveTowards(eye->fieldOfView, target, fovChangeSpeed * Time::unscaledDeltaTime());
}

void PlayerController::ShowFlyVisuals(bool shown) {
    const ArmInHand* rig = CurrentRig();
    GameObject* visuals = rig ? rig->FlyVisuals() : nullptr;
    if (visuals && visuals->activeSelf() != shown) visuals->SetActive(shown);
}

// There is no separate gliding flag: the active fly visuals of the current rig are the state. Code
// that shows or hides them therefore also changes how Flight moves the hero.
bool PlayerController::IsGliding() const {
    if (currentMagic != MagicSchool::Batarang) return false;
    const ArmInHand* rig = CurrentRig();
    const GameObject* visuals = rig ? rig->FlyVisuals() : nullptr;
    return visuals && visuals->activeSelf();
}

// The length of v carries into the result, and callers multiply it by the speed: a stick at (0,
// 0.5) with speed 6 moves the hero at 3. Flattening before normalising keeps ground speed the same
// when the hero looks up or down.
Vector3 PlayerController::ScreenVectorToWorldMovement(const Vector2& v, bool isFlying) {
    if (!cameraTransform) EyeCamera();
    const Transform* eye = cameraTransform.Get();
    if (!eye) eye = &transform();
    Vector3 right = eye->right();
    right.y = 0.0f;
    right = right.normalized();
    Vector3 forward = eye->forward();
    if (!isFlying) forward.y = 0.0f;
    forward = forward.normalized();
    return forward * v.y + right * v.x;
}

// --- Ground movement -------------------------------------------------------------------

void PlayerController::GroundMovement(float dt) {
    const bool blocked = ControlsBlocked();
    // Blocking stops the walk at once, but the method goes on: push, gravity and the ground check
    // below still have to run, or a hero in the air would hang there when a screen opens.
    if (blocked) currentVelocity = 0.0f;
    if ((inputsActive || isForcePushed) && !blocked) {
        const bool hasInput = movementVector.magnitude() > 0.0f && currentHealth > 0.0f && inputsActive;
        bool settleState = true;
        if (hasInput) {
            // A forced push keeps the direction it was given until GroundCheck finds ground; until
            // then the stick affects the speed but not the direction.
            if (!isForcePushed) moveDirection = ScreenVectorToWorldMovement(movementVector, false);
            // Closes a share of the gap to the target speed. From 0 towards 6 with acceleration 10
            // and dt 0.02 the share is 0.2, giving 1.2 and then 2.16. The clamp keeps a long step
            // from overshooting.
            currentVelocity += (GetSpeed() - currentVelocity) * Mathf::Clamp01(acceleration * dt);
        } else if (!isForcePushed) {
            // Letting go of the stick stops the hero without easing. Idle is set here, so the
            // choice by speed below is skipped.
            currentVelocity = 0.0f;
            ChangeState(PlayerState::Idle);
            settleState = false;
        }
        if (settleState)
            ChangeState(currentVelocity < MovementSpeedEpsilon ? PlayerState::Idle : PlayerState::Running);
    }

    pushVelocity += (Vector3::zero() - pushVelocity) * Mathf::Clamp01(acceleration * dt);
    // Easing by a share approaches zero without reaching it, so a small remainder is cut off.
    if (pushVelocity.magnitude() < MovementSpeedEpsilon) pushVelocity = Vector3::zero();

    Vector3 motion;
    // A hero who can fly gets no gravity here; leaving the ground is handed to Flight at the end
    // of this method.
    if (canFly) {
        motion = (pushVelocity + moveDirection * currentVelocity) * dt;
    } else {
        // On the ground the fall speed is held at 0, otherwise it would build up while standing
        // and drop the hero hard at the next edge. A positive speed is left to gravity even when
        // grounded, because the floor is still within reach just after take-off.
        if (isGrounded && currJumpVelocity <= 0.0f) currJumpVelocity = 0.0f;
        else currJumpVelocity -= gravity * dt;
        motion = (pushVelocity + moveDirection * currentVelocity + Vector3::up() * currJumpVelocity) * dt;
        if (isGrounded && currJumpVelocity <= 0.0f && isOnElevator) {
            // Riding a platform: the height follows the floor under the hero.
            RaycastHit hit;
            // The height here is a distance, not a speed times dt: with the hero at 2.0 and the
            // floor at 2.1, motion.y is 0.1, whatever the step length.
            const Vector3 at = transform().position();
            if (Physics::Raycast(at, Vector3::down(), hit, kElevatorRayDistance, groundMask))
                motion.y = hit.point.y - at.y;
            else
                isGrounded = false;
        }
    }
    // Three cases: an enabled controller makes the move, a disabled one means no move in this
    // step, and a hero without a controller is moved by the transform.
    if (CharacterController* cc = characterController.Get(); cc && cc->enabled())
        cc->Move(motion);
    else if (!characterController)
        transform().SetPosition(transform().position() + motion);

    GroundCheck();
    // Uses the ground result of the new position. Waiting until the climb is spent lets a Batarang
    // jump reach its top before flight takes over.
    if (!isGrounded && (canFly || currentMagic == MagicSchool::Batarang) && currJumpVelocity <= 0.0f)
        ChangeState(PlayerState::Flying);
}

void PlayerController::GroundCheck() {
    const Transform* pivot = groundCheckPivot.Get();
    const Vector3 origin = pivot ? pivot->position() : transform().position();
    RaycastHit hit;
    // Soon after take-off this can still report ground, as the cast reaches below the hero. That
    // is why movement and Push test currJumpVelocity along with isGrounded.
    isGrounded = Physics::SphereCast(origin, kGroundCheckRadius, Vector3::down(), hit, kGroundCheckDistance, groundMask,
                                     QueryTriggerInteraction::Ignore);
    if (isGrounded) isForcePushed = false;
}

// --- Flight ----------------------------------------------------------------------------

void PlayerController::Flight(float dt) {
    const bool gliding = IsGliding();
    if (!inputsActive) return;  // hangs in the air
    // (0, 1) is full stick ahead, so in a glide the look does the steering, while the flattened
    // forward keeps looking down from adding to the fall.
    if (gliding) moveDirection = ScreenVectorToWorldMovement(Vector2(0.0f, 1.0f), false);

    pushVelocity += (Vector3::zero() - pushVelocity) * Mathf::Clamp01(acceleration * dt);
    if (pushVelocity.magnitude() < MovementSpeedEpsilon) pushVelocity = Vector3::zero();

    if (currJumpVelocity > 0.0f) {
        // The climb fades by a share of itself: 5 with gravity 10 and dt 0.02 becomes 4. Below the
        // threshold it is set to exactly 0, which the fly-up test further down compares against.
        currJumpVelocity += (0.0f - currJumpVelocity) * Mathf::Clamp01(gravity * dt);
        if (currJumpVelocity < MovementSpeedEpsilon) currJumpVelocity = 0.0f;
    } else if (isGrounded) {
        // Landing needs the climb to be over first, or the ground still in reach after take-off
        // would end the flight at once. With a cast prepared the controller returns but the state
        // stays.
        SetCharacterControllerEnabled(true);
        if (!preparedToCast) ChangeState(PlayerState::Idle);
    }

    // The speed and direction of the take-off: the stick does not steer in flight.
    const Vector3 planar = (pushVelocity + moveDirection * currentVelocity + Vector3::up() * currJumpVelocity) * dt;
    Vector3 motion(planar.x, 0.0f, planar.z);
    if (flyUpActive && currJumpVelocity == 0.0f) {
        motion.y = GetSpeed() * dt;
    } else {
        motion.y = (pushVelocity.y + moveDirection.y * currentVelocity + currJumpVelocity) * dt;
        if (isGrounded) {
            currJumpVelocity = 0.0f;
        } else {
            // A glide scales the gain in fall speed: at a planningSpeedModifier of 0.1 the hero
            // picks it up ten times more slowly.
            currJumpVelocity -= gravity * (gliding ? planningSpeedModifier : 1.0f) * dt;
            motion.y += currJumpVelocity * dt;
        }
    }
    transform().SetPosition(transform().position() + motion);
    GroundCheck();
}

// --- Jump, push, teleport and the spawn pose -------------------------------------------

void PlayerController::Jump() {
    // Under the death screen the keys stay live: a dead hero does not jump.
    if (currentHealth <= 0.0f) return;
    // Without stick input the direction is zero and the jump goes straight up.
    Push(ScreenVectorToWorldMovement(movementVector, false), false);
    if (soundManager) soundManager->PlayClip(SoundType::Jump, AudioSourceType::Effects);
}

void PlayerController::Push(const Vector3& direction, bool farce) {
    // One take-off at a time: the second test refuses a new push while the last one is still
    // rising, even if the ground check already reports floor.
    if (!isGrounded || currJumpVelocity != 0.0f) return;
    isForcePushed = farce;
    // The direction is multiplied by currentVelocity later, so a push on a hero at rest lifts him
    // but adds no sideways motion by itself.
    moveDirection = direction;
    isGrounded = false;
    if (canFly) SetFlyState();
    currJumpVelocity += jumpForce;
}

// The controller is off while the position is written and is on afterwards, with inputs active,
// whatever both were before. playerState and the jump speed are not touched.
void PlayerController::TeleportTo(const Vector3& pos) {
    currentVelocity = 0.0f;
    inputsActive = false;
    SetCharacterControllerEnabled(false);
    transform().SetPosition(pos);
    SetCharacterControllerEnabled(true);
    inputsActive = true;
}

void PlayerController::PlacePlayerOnSpot() {
    // Does nothing until the hero is initialised. After that the current quest's spawn pose takes
    // precedence over the stored one.
    if (!initialized) return;
    const Ref<QuestInfo> quest = questsManager ? questsManager->GetCurrentQuestInfo() : Ref<QuestInfo>();
    if (const QuestInfo* q = quest.Get())
        transform().SetPositionAndRotation(q->GetPlayerSpawnPoint(), q->GetPlayerSpawnRotation());
    else
        transform().SetPositionAndRotation(spawnPosition, spawnRotation);
}

// --- Hooking -----------------------------------------------------------------------------

void PlayerController::Hooking(float dt) {
    // The flight time and the view run on unscaled time, while the move at the end uses the dt of
    // the step.
    currFlyTime += Time::unscaledDeltaTime();
    ShowFlyVisuals(true);
    MoveFovToward(flyingFoV);
    const HookPoint* point = currentHookPoint.Get();
    if (!point) {
        // The point is gone: the flight ends (inputs on through the entry).
        ChangeState(PlayerState::Idle);
        return;
    }
    const Transform* targetPoint = point->TargetMovePoint();
    const Vector3 target = targetPoint ? targetPoint->position() : point->transform().position();
    const Vector3 at = transform().position();
    if (Vector3::Distance(at, target) < MovementSpeedEpsilon) {
        inputsActive = true;
        // The quest manager is told while the state is still Hooking; the change to Idle then
        // hides the fly visuals and turns the controller on.
        if (questsManager) questsManager->OnHookPointReached();
        ChangeState(PlayerState::Idle);
        return;
    }
    // MoveTowards stops at the target: with 0.5 left and a step of 0.6 the hero lands exactly on
    // it, and the next step ends the flight.
    transform().SetPosition(Vector3::MoveTowards(at, target, hookingSpeed * dt));
}

// --- Look, camera bob, damage shake, footsteps -------------------------------------------

void PlayerController::Look() {
    if (currentHealth <= 0.0f) return;
    if (uiController && uiController->IsAnyScreenOpened()) return;
    Vector3 angles = transform().localEulerAngles();
    // Euler angles run from 0 to 360, so looking the other way past level reads as 350. It becomes
    // -10 here, to compare with a limit that is symmetric around 0.
    const float pitch = angles.x > 180.0f ? angles.x - 360.0f : angles.x;
    // At rest within the limit: the view (and the whole rig below it) stays as it is.
    if (deltaPitch == 0.0f && deltaYaw == 0.0f && Mathf::Abs(pitch) <= PitchAngleLimit) return;
    angles.x += deltaPitch;
    angles.y -= deltaYaw;
    // The same folding has to come before the clamp: 350 plus 5 gives 355, then -5. Unfolded, 355
    // would be clamped to the upper limit and flip the view.
    if (angles.x > 180.0f) angles.x -= 360.0f;
    angles.x = Mathf::Clamp(angles.x, -PitchAngleLimit, PitchAngleLimit);
    targetDir = Quaternion::Euler(angles);
    transform().SetLocalRotation(targetDir);
}

void PlayerController::UpdateCameraBob(float dt) {
    if (!cameraTransform) EyeCamera();
    Transform* eye = cameraTransform.Get();
    if (!eye) return;
    const float ease = Mathf::Clamp01(kCameraEaseRate * dt);
    const Vector3 current = eye->localPosition();
    Vector3 next;
    // The damage shake has precedence over the walking bob. While it runs, this method takes the
    // other branch and eases the camera towards its rest position.
    if (currentVelocity > 0.0f && !cameraShakingByDamage) {
        // The clock advances only while walking, so the wave goes on from where it stopped.
        cameraShakeTime += dt;
        const float height =
            initCamPos.y + cameraShakeByMovementAmplitude * std::cos(cameraShakeTime * cameraShakeByMovementCoef);
        next = Vector3(current.x, Mathf::LerpUnclamped(current.y, height, ease), current.z);
    } else {
        next = Vector3::LerpUnclamped(current, initCamPos, ease);
    }
    // Resting: the camera and the rigs under it are left untouched.
    if (next.x != current.x || next.y != current.y || next.z != current.z) eye->SetLocalPosition(next);
}

Routine PlayerController::CameraShakeByDamage() {
    cameraShakingByDamage = true;
    float t = 0.0f;
    while (true) {
        t += Time::deltaTime();
        if (!cameraTransform) EyeCamera();
        if (Transform* eye = cameraTransform.Get()) {
            Vector3 local = eye->localPosition();
            // The swing fades out in a straight line: halfway through cameraShakeByDamageTime the
            // amplitude is half. The height is then eased, so the camera follows the wave with a
            // lag.
            const float height = initCamPos.y + cameraShakeByDamageAmplitude * std::cos(t * cameraShakeByDamageCoef) *
                                                    (1.0f - t / cameraShakeByDamageTime);
            local.y = Mathf::LerpUnclamped(local.y, height, Mathf::Clamp01(kCameraEaseRate * Time::deltaTime()));
            eye->SetLocalPosition(local);
        }
        co_await NextFrame();
        if (t >= cameraShakeByDamageTime) break;
    }
    // The first of overlapping shakes to end clears the flag.
    cameraShakingByDamage = false;
}

void PlayerController::PlayFootstepsSound() {
    const float now = Time::time();
    if (now - lastFootstepTime <= FootstepDelay) return;
    // The delay restarts even if the tests below keep the sound silent, so a call in the air also
    // uses up the interval.
    lastFootstepTime = now;
    if (isGrounded && currentVelocity > MovementSpeedEpsilon && soundManager)
        soundManager->PlayClip(SoundType::Footsteps, AudioSourceType::Effects);
}

}  // namespace sky
