#pragma once
// The state table the scripted camera rig and the simple camera share: per
// state the point followed, the zoom that divides the camera's offset and
// the field of view, and the on-screen test both answer.
#include "engine/math/Vector3.h"
#include "hero/CameraState.h"

namespace sky {

class Camera;
class Transform;

struct CameraStateGoal {
    Vector3 point;  // kept as it was when the followed transform is gone
    float zoom = 1.0f;
    float fov = 60.0f;
};

struct CameraStateSources {
    const Transform* player = nullptr;
    const Transform* killer = nullptr;
    const Transform* target = nullptr;
    Vector3 position;  // the point of LookAtPosition
    float lookAtTargetZoom = 1.1f;
    float closeLookZoom = 1.5f;
    float closeLookFov = 70.0f;
    float defaultFov = 60.0f;
    bool followsKiller = true;  // false: FollowPlayerKiller keeps the goal as it is
};

// Updates `goal` for the state; false (goal untouched) for a state the table leaves alone.
bool UpdateCameraStateGoal(CameraState state, const CameraStateSources& sources, CameraStateGoal& goal);
// The transform's position lies strictly inside the camera's viewport and ahead of it.
bool InCameraView(const Camera* camera, const Transform* target);

}  // namespace sky
