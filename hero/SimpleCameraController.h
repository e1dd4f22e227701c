#pragma once
// A pared-down camera for a simple walker: it keeps the offset it was
// placed with to the walker (or to the level's origin, a target or a point),
// divided by a zoom per state, and blends its field of view per state. Its
// rotation is never changed. It starts looking at the level; the walker's
// start switches it to following.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Vector3.h"
#include "hero/CameraState.h"

namespace sky {

class Camera;
class Transform;

class SimpleCameraController : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<SimpleCameraController>& t);

    static constexpr float LookAtTargetZoomCoef = 1.1f;

    float cameraFollowSpeed = 8.0f;  // per second
    float closeLookZoomCoef = 1.5f;
    float closeLookFOV = 70.0f;  // degrees
    Ref<Transform> playerTransform;  // the walker

    void OnPlayerSpawned();
    void SetFollowPlayerState();
    // A target to look at; none leaves the state as it is.
    void LookAtTarget(Transform* target);
    void SetQuestTargetCoords(const Vector3& position);
    void ShowPlayerBigViewState();
    bool FollowPlayerIsOn() const { return cameraState == CameraState::FollowPlayer; }
    // Strictly inside the viewport and ahead of the camera.
    bool InFrustum(const Transform* t) const;
    Transform* GetCameraTransform() { return &transform(); }

    CameraState GetCameraState() const { return cameraState; }
    const Vector3& GetFollowOffset() const { return followOffset; }

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    CameraState cameraState = CameraState::LookAtLevel;
    Vector3 targetPos;
    Ref<Transform> targetTransform;
    Vector3 followOffset;
    float zoomCoef = 1.0f;
    float defaultFOV = 60.0f;
    float targetFOV = 60.0f;
    Ref<Camera> cam;
    Vector3 positionToLookAt;
};

}  // namespace sky
