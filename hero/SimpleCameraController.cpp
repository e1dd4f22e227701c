/*
 * Moves a camera toward a point chosen by its state. The public setters just store a state and,
 * where it has one, its target; FixedUpdate turns them into a goal point, zoom and field of view
 * and blends toward it. Awake has to run before the setters, since it puts the state back to
 * LookAtLevel.
 */
#include "hero/SimpleCameraController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "hero/CameraStateGoal.h"

namespace sky {

void SimpleCameraController::Describe(TypeBuilder<SimpleCameraController>& t) {
    t.Base<MonoBehaviour>();
    t.Field("cameraFollowSpeed", &SimpleCameraController::cameraFollowSpeed).NonNegative();
    // Becomes a divisor of the offset, so it must not be zero: 1.5 brings an offset of 9 m down to
    // 6 m.
    t.Field("closeLookZoomCoef", &SimpleCameraController::closeLookZoomCoef).Positive();
    t.Field("closeLookFOV", &SimpleCameraController::closeLookFOV).Positive().AtMost(179.0f);
    t.Field("playerTransform", &SimpleCameraController::playerTransform);
}

void SimpleCameraController::Awake() {
    cam = Ref<Camera>(GetComponent<Camera>());
    cameraState = CameraState::LookAtLevel;
    const Transform* walker = playerTransform.Get();
    // Fixed once here, so the walker and the camera must already stand where they were placed;
    // with no walker the offset is measured from the origin.
    followOffset = transform().position() - (walker ? walker->position() : Vector3::zero());
    zoomCoef = 1.0f;
    if (const Camera* c = cam.Get()) defaultFOV = targetFOV = c->fieldOfView;
}

void SimpleCameraController::FixedUpdate() {
    CameraStateSources sources;
    sources.player = playerTransform.Get();
    sources.target = targetTransform.Get();
    sources.position = positionToLookAt;
    sources.closeLookZoom = closeLookZoomCoef;
    sources.closeLookFov = closeLookFOV;
    sources.defaultFov = defaultFOV;
    sources.lookAtTargetZoom = LookAtTargetZoomCoef;
    sources.followsKiller = false;  // a state it does not know keeps the previous targets
    // Seeded with the last values, so whatever the update leaves untouched carries over.
    CameraStateGoal goal{targetPos, zoomCoef, targetFOV};
    UpdateCameraStateGoal(cameraState, sources, goal);
    targetPos = goal.point;
    zoomCoef = goal.zoom;
    targetFOV = goal.fov;
    // Clamped so that a long step lands on the goal and not past it; 8 per second at 0.02 s covers
    // 0.16 of the gap.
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

bool SimpleCameraController::InFrustum(const Transform* t) const { return InCameraView(cam.Get(), t); }

}  // namespace sky
