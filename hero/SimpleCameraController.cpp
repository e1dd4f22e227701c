#include "hero/SimpleCameraController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"

namespace sky {

void SimpleCameraController::Describe(TypeBuilder<SimpleCameraController>& t) {
    t.Base<MonoBehaviour>();
    t.Field("cameraFollowSpeed", &SimpleCameraController::cameraFollowSpeed).NonNegative();
    t.Field("closeLookZoomCoef", &SimpleCameraController::closeLookZoomCoef).Positive();
    t.Field("closeLookFOV", &SimpleCameraController::closeLookFOV).Positive().AtMost(179.0f);
    t.Field("playerTransform", &SimpleCameraController::playerTransform);
}

void SimpleCameraController::Awake() {
    cam = Ref<Camera>(GetComponent<Camera>());
    cameraState = CameraState::LookAtLevel;
    const Transform* walker = playerTransform.Get();
    followOffset = transform().position() - (walker ? walker->position() : Vector3::zero());
    zoomCoef = 1.0f;
    if (const Camera* c = cam.Get()) defaultFOV = targetFOV = c->fieldOfView;
}

void SimpleCameraController::FixedUpdate() {
    switch (cameraState) {
        case CameraState::FollowPlayer:
            if (const Transform* walker = playerTransform.Get()) targetPos = walker->position();
            zoomCoef = 1.0f;
            targetFOV = defaultFOV;
            break;
        case CameraState::LookAtLevel:
            targetPos = Vector3::zero();
            zoomCoef = 1.0f;
            targetFOV = defaultFOV;
            break;
        case CameraState::LookAtTarget:
            if (const Transform* target = targetTransform.Get()) targetPos = target->position();
            zoomCoef = LookAtTargetZoomCoef;
            targetFOV = defaultFOV;
            break;
        case CameraState::CloserLook:
            if (const Transform* walker = playerTransform.Get()) targetPos = walker->position();
            zoomCoef = closeLookZoomCoef;
            targetFOV = closeLookFOV;
            break;
        case CameraState::LookAtPosition:
            targetPos = positionToLookAt;
            zoomCoef = 1.0f;
            targetFOV = defaultFOV;
            break;
        default:  // the previous targets
            break;
    }
    const float k = Mathf::Clamp01(cameraFollowSpeed * Time::deltaTime());
    transform().SetPosition(Vector3::LerpUnclamped(transform().position(), targetPos + followOffset / zoomCoef, k));
    if (Camera* c = cam.Get()) c->fieldOfView = Mathf::LerpUnclamped(c->fieldOfView, targetFOV, k);
}

void SimpleCameraController::OnPlayerSpawned() { cameraState = CameraState::FollowPlayer; }
void SimpleCameraController::SetFollowPlayerState() { cameraState = CameraState::FollowPlayer; }

void SimpleCameraController::LookAtTarget(Transform* target) {
    if (!target) return;
    targetTransform = Ref<Transform>(target);
    cameraState = CameraState::LookAtTarget;
}

void SimpleCameraController::SetQuestTargetCoords(const Vector3& position) {
    positionToLookAt = position;
    cameraState = CameraState::LookAtPosition;
}

void SimpleCameraController::ShowPlayerBigViewState() { cameraState = CameraState::CloserLook; }

bool SimpleCameraController::InFrustum(const Transform* t) const {
    const Camera* c = cam.Get();
    if (!c || !t) return false;
    const Vector3 p = c->WorldToViewportPoint(t->position());
    return p.x > 0.0f && p.x < 1.0f && p.y > 0.0f && p.y < 1.0f && p.z > 0.0f;
}

}  // namespace sky
