#include "hero/CameraController.h"

#include "engine/core/Transform.h"

namespace sky {

void CameraController::Describe(TypeBuilder<CameraController>& t) { t.Base<MonoBehaviour>(); }

void CameraController::LookAtTarget(Transform* target) {
    if (!target) return;
    targetTransform = Ref<Transform>(target);
    cameraState = CameraState::LookAtTarget;
}

void CameraController::SetFollowPlayerState() { cameraState = CameraState::FollowPlayer; }

bool CameraController::FollowPlayerIsOn() const { return cameraState == CameraState::FollowPlayer; }

void CameraController::SetQuestTargetCoords(const Vector3& cameraHintMovePosition) {
    positionToLookAt = cameraHintMovePosition;
    cameraState = CameraState::LookAtPosition;
}

void CameraController::ShowPlayerBigViewState() { cameraState = CameraState::CloserLook; }

}  // namespace sky
