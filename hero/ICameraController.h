#pragma once
// What a scripted camera rig offers its level: states to follow the hero, its
// killer, a target or a point, an on-screen test and a decaying shake.
// Operations in slot order. Not a registered service: callers hold the
// concrete rig of their scene.
#include "engine/math/Vector3.h"

namespace sky {

class Transform;

class ICameraController {
public:
    virtual ~ICameraController() = default;
    virtual void SetInWater(bool inWater) = 0;
    virtual void OnPlayerKilled(Transform* killerTransform) = 0;
    virtual void OnPlayerSpawned() = 0;
    virtual void LookAtTarget(Transform* target) = 0;
    virtual void SetFollowPlayerState() = 0;
    virtual void OnPlayerEnteredToHouse() = 0;
    virtual void OnPlayerLeftHouse() = 0;
    virtual bool FollowPlayerIsOn() const = 0;
    virtual void SetQuestTargetCoords(const Vector3& cameraHintMovePosition) = 0;
    virtual void ShowPlayerBigViewState() = 0;
    virtual bool InFrustum(const Transform* targetTransform) const = 0;
    virtual Transform* GetCameraTransform() = 0;
    virtual void SetCameraShake(float shakeFrequency, float shakeAmplitude, float shakeTime) = 0;
};

}  // namespace sky
