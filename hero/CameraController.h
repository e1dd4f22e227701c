#pragma once
// The scripted camera rig of a level scene, reached as the concrete
// component (looked up or set in the scene, never through the registry).
//
// First cut: the operations the game flow calls, which only switch the
// state; the rig does not move yet. The hero subsystem completes the class
// in place (following, zoom, field of view, shake, the other operations).
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Vector3.h"
#include "hero/CameraState.h"

namespace sky {

class Transform;

class CameraController : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<CameraController>& t);

    // A target to look at; none is ignored.
    virtual void LookAtTarget(Transform* target);
    virtual void SetFollowPlayerState();
    virtual bool FollowPlayerIsOn() const;
    // Looks at a world point (a quest's hint position).
    virtual void SetQuestTargetCoords(const Vector3& cameraHintMovePosition);
    // The closer view of the hero after a quest.
    virtual void ShowPlayerBigViewState();

    CameraState GetCameraState() const { return cameraState; }

protected:
    CameraState cameraState = CameraState::LookAtLevel;
    Ref<Transform> targetTransform;
    Vector3 positionToLookAt;
};

}  // namespace sky
