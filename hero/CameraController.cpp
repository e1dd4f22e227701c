/*
 * Drives the level camera from a set of states. Callers set the state and what it looks at; each
 * FixedUpdate gathers the possible sources, lets UpdateCameraStateGoal turn them into a point,
 * zoom and field of view, and moves toward those. The three results are stored and seed the next
 * step. The shake routine runs beside this and reaches the follow only through shakeOffset.
 */
#include "hero/CameraController.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/core/WorldFind.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "flow/IGameController.h"
#include "framework/SystemsManager.h"
#include "hero/CameraStateGoal.h"
#include "hero/PlayerController.h"

namespace sky {

namespace {

bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

void CameraController::Describe(TypeBuilder<CameraController>& t) {
    t.Base<MonoBehaviour>();
    t.Field("cameraFollowSpeed", &CameraController::cameraFollowSpeed).NonNegative();
    t.Field("closeLookZoomCoef", &CameraController::closeLookZoomCoef).Positive();
    // The upper limit keeps the angle below 180 degrees, where a perspective projection breaks
    // down.
    t.Field("closeLookFOV", &CameraController::closeLookFOV).Positive().AtMost(179.0f);
    t.Field("smoothMovement", &CameraController::smoothMovement);
    t.Field("freezeZoom", &CameraController::freezeZoom);
    t.Field("waterObj", &CameraController::waterObj);
    t.Inject("gameController", &CameraController::gameController);
}

void CameraController::Awake() {
    const PlayerController* hero = world().FindObjectOfType<PlayerController>();
    if (hero) playerTransform = Ref<Transform>(hero->GetTransform());
    cam = Ref<Camera>(GetComponent<Camera>());
    cameraState = CameraState::LookAtLevel;
    const Vector3 heroPosition = hero ? hero->GetTransform()->position() : Vector3::zero();
    // With the camera at (0, 10, -8) and the hero at (2, 0, 3) the offset is (-2, 10, -11);
    // without a hero it is the camera's own position.
    followOffset = transform().position() - heroPosition;
    zoomCoef = 1.0f;
    if (const Camera* c = cam.Get()) defaultFOV = targetFOV = c->fieldOfView;
}

// Uses the cached transform while it lives. Otherwise the registry is asked at most once, but the
// game controller's hero is read again on each call until there is one to cache.
Transform* CameraController::PlayerTransform() {
    if (!playerTransform) {
        if (!gameController && !askedForServices) {
            askedForServices = true;
            SystemsManager::InjectSystemsTo(this);
        }
        if (IGameController* game = gameController.Get())
            if (PlayerController* hero = game->GetPlayerController().Get())
                playerTransform = Ref<Transform>(hero->GetTransform());
    }
    return playerTransform.Get();
}

void CameraController::FixedUpdate() {
    CameraStateSources sources;
    // The hero is looked up only for the two states that show him, so the others never cause a
    // registry request.
    if (cameraState == CameraState::FollowPlayer || cameraState == CameraState::CloserLook) sources.player = PlayerTransform();
    sources.killer = killerTransform.Get();
    sources.target = targetTransform.Get();
    sources.position = positionToLookAt;
    sources.closeLookZoom = closeLookZoomCoef;
    sources.closeLookFov = closeLookFOV;
    sources.defaultFov = defaultFOV;
    sources.lookAtTargetZoom = LookAtTargetZoomCoef;
    // Seeded with the last values, so whatever the call leaves untouched carries over.
    CameraStateGoal state{targetPos, zoomCoef, targetFOV};
    UpdateCameraStateGoal(cameraState, sources, state);
    targetPos = state.point;
    zoomCoef = state.zoom;
    targetFOV = state.fov;

    // With speed 8 and a 0.02 s step t is 0.16, so 16% of the remaining way is covered. The clamp
    // keeps a long step from overshooting, since the blends below are unclamped.
    const float t = Mathf::Clamp01(cameraFollowSpeed * Time::deltaTime());
    // Dividing pulls the camera in: a zoom of 1.5 turns an offset of 9 into 6. The zoom must
    // therefore not be 0, and Describe requires closeLookZoomCoef to be positive.
    const Vector3 goal = targetPos + (freezeZoom ? followOffset : followOffset / zoomCoef);
    // A shake whose frequency ran away leaves no broken offset behind, whatever the mode.
    if (!IsFinite(shakeOffset)) shakeOffset = Vector3::zero();
    if (smoothMovement)
        transform().SetPosition(Vector3::LerpUnclamped(transform().position(), goal, t));
    else
        transform().SetPosition(goal + shakeOffset);
    // The field of view is blended even when the position is set outright.
    if (Camera* c = cam.Get()) c->fieldOfView = Mathf::LerpUnclamped(c->fieldOfView, targetFOV, t);
}

void CameraController::SetInWater(bool inWater) {
    if (GameObject* water = waterObj.Get()) water->SetActive(inWater);
}

void CameraController::OnPlayerKilled(Transform* killer) {
    killerTransform = Ref<Transform>(killer);
    cameraState = CameraState::FollowPlayerKiller;
}

// If no hero is found the earlier transform is kept, but the state changes all the same;
// PlayerTransform looks again if that transform is gone.
void CameraController::OnPlayerSpawned() {
    if (const PlayerController* hero = world().FindObjectOfType<PlayerController>())
        playerTransform = Ref<Transform>(hero->GetTransform());
    cameraState = CameraState::FollowPlayer;
}

void CameraController::LookAtTarget(Transform* target) {
    // A null target keeps both the current state and the previous target.
    if (!target) return;
    targetTransform = Ref<Transform>(target);
    cameraState = CameraState::LookAtTarget;
}

void CameraController::SetFollowPlayerState() { cameraState = CameraState::FollowPlayer; }
void CameraController::OnPlayerEnteredToHouse() { cameraState = CameraState::CloserLook; }
// Goes to the plain follow whatever the state was before the house was entered.
void CameraController::OnPlayerLeftHouse() { cameraState = CameraState::FollowPlayer; }
bool CameraController::FollowPlayerIsOn() const { return cameraState == CameraState::FollowPlayer; }

void CameraController::SetQuestTargetCoords(const Vector3& cameraHintMovePosition) {
    positionToLookAt = cameraHintMovePosition;
    cameraState = CameraState::LookAtPosition;
}

void CameraController::ShowPlayerBigViewState() { cameraState = CameraState::CloserLook; }

bool CameraController::InFrustum(const Transform* target) const { return InCameraView(cam.Get(), target); }

Transform* CameraController::GetCameraTransform() { return &transform(); }

// The negated comparisons also turn away NaN, which a plain "<= 0" test would let through.
void CameraController::SetCameraShake(float shakeFrequency, float shakeAmplitude, float shakeTime) {
    // Both divide below: a shake without amplitude or length is no shake.
    if (!(shakeAmplitude > 0.0f) || !(shakeTime > 0.0f)) return;
    StartRoutine(ShakeRoutine(shakeFrequency, shakeAmplitude, shakeTime));
}

Routine CameraController::ShakeRoutine(float frequency, float amplitude, float time) {
    float t = 0.0f;
    const float startAmplitude = amplitude;
    // Keeps the divisor below from reaching 0 as the amplitude dies away, and so limits the
    // speed-up to tenfold per frame. That factor compounds from frame to frame, which is how the
    // frequency can run away.
    const float floor = amplitude * 0.1f;
    while (true) {
        t += Time::deltaTime();
        shakeOffset = Vector3::up() * (amplitude * std::cos(t * frequency / time));
        // The fade compounds too: with a time of 1 s and 0.1 s frames the amplitude goes 1, 0.9,
        // 0.72, 0.504, faster than a straight line, and reaches 0 once t reaches the time.
        amplitude = Mathf::LerpUnclamped(amplitude, 0.0f, Mathf::Clamp01(t / time));
        // The shake speeds up as it fades.
        frequency = frequency * startAmplitude / std::max(floor, amplitude);
        co_await NextFrame();
        // Tested after the wait, so the last offset stays in place for one more frame before it is
        // cleared.
        if (t >= time) break;
    }
    // Without this the last offset would remain in the camera's position whenever that is set
    // rather than blended.
    shakeOffset = Vector3::zero();
}

}  // namespace sky
