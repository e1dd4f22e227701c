#pragma once
// The scripted camera rig of a level scene: it keeps the offset it was
// authored with to what it follows (the hero, the hero's killer, a target,
// a world point or the level's origin), divided by a zoom per state, and
// blends its field of view per state. Each physics step it moves only its
// position and field of view, never its rotation. A shake adds a decaying
// vertical offset when the position is set rather than blended.
//
// Reached as the concrete component of its scene (looked up or set in the
// scene), never through the registry. It starts looking at the level's
// origin and stays there until a caller sets a state. It asks the registry
// for the game controller only when the scene had no hero at its creation
// and a hero state needs one.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Vector3.h"
#include "hero/CameraState.h"
#include "hero/ICameraController.h"

namespace sky {

class Camera;
class GameObject;
class IGameController;
class Transform;

class CameraController : public MonoBehaviour, public ICameraController {
public:
    static void Describe(TypeBuilder<CameraController>& t);

    static constexpr float LookAtTargetZoomCoef = 1.1f;

    // --- Authored settings --------------------------------------------------
    float cameraFollowSpeed = 8.0f;  // blend rate per second of position and field of view
    float closeLookZoomCoef = 1.5f;
    float closeLookFOV = 70.0f;
    bool smoothMovement = true;  // blend the position (no shake) instead of setting it
    bool freezeZoom = false;     // the full offset whatever the state
    Ref<GameObject> waterObj;    // underwater overlay, may be none

    void SetInWater(bool inWater) override;
    void OnPlayerKilled(Transform* killerTransform) override;
    // Finds the scene's hero again and follows it.
    void OnPlayerSpawned() override;
    // A target to look at; none is ignored.
    void LookAtTarget(Transform* target) override;
    void SetFollowPlayerState() override;
    void OnPlayerEnteredToHouse() override;
    void OnPlayerLeftHouse() override;
    bool FollowPlayerIsOn() const override;
    // Looks at a world point (a quest's hint position).
    void SetQuestTargetCoords(const Vector3& cameraHintMovePosition) override;
    // The closer view of the hero after a quest.
    void ShowPlayerBigViewState() override;
    // The transform's position lies strictly inside the viewport and ahead of
    // the camera; false without a camera or a transform.
    bool InFrustum(const Transform* targetTransform) const override;
    Transform* GetCameraTransform() override;
    // A vertical shake whose amplitude fades to 0 over shakeTime while its
    // frequency grows; an amplitude or time of 0 or less is ignored.
    void SetCameraShake(float shakeFrequency, float shakeAmplitude, float shakeTime) override;

    CameraState GetCameraState() const { return cameraState; }
    const Vector3& GetFollowOffset() const { return followOffset; }
    const Vector3& GetShakeOffset() const { return shakeOffset; }
    float GetZoom() const { return zoomCoef; }
    float GetTargetFOV() const { return targetFOV; }
    float GetDefaultFOV() const { return defaultFOV; }
    Transform* GetPlayerTransform() const { return playerTransform.Get(); }

protected:
    // The hero, the camera, the offset and the field of view as authored.
    void Awake() override;
    // The state's targets, then the follow.
    void FixedUpdate() override;

    Routine ShakeRoutine(float frequency, float amplitude, float time);
    // The hero's transform, from the game controller when the scene had none.
    Transform* PlayerTransform();

    CameraState cameraState = CameraState::LookAtLevel;
    Vector3 targetPos;
    Ref<Transform> playerTransform;
    Ref<Transform> killerTransform;
    Ref<Transform> targetTransform;
    Vector3 followOffset;
    float zoomCoef = 1.0f;
    float defaultFOV = 60.0f;
    float targetFOV = 60.0f;
    Ref<Camera> cam;
    Vector3 positionToLookAt;
    Vector3 shakeOffset;
    Ref<IGameController> gameController;
    bool askedForServices = false;
};

}  // namespace sky
