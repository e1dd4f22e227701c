/*
 * Turns a camera state and its sources into the point, zoom and field of view to aim for, and
 * tests whether a transform is on screen. An accepted update first resets zoom and field of view,
 * then lets the state's case override them, so close-up settings do not leak into the next state.
 */
#include "hero/CameraStateGoal.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace sky {

namespace {

void Follow(const Transform* t, CameraStateGoal& goal) {
    if (t) goal.point = t->position();
}

}  // namespace

bool UpdateCameraStateGoal(CameraState state, const CameraStateSources& s, CameraStateGoal& goal) {
    // Must come before the resets below, so that a refusal leaves the whole goal as it was.
    if (state == CameraState::FollowPlayerKiller && !s.followsKiller) return false;
    goal.zoom = 1.0f;
    goal.fov = s.defaultFov;
    switch (state) {
        case CameraState::FollowPlayer:
            Follow(s.player, goal);
            return true;
        case CameraState::FollowPlayerKiller:
            Follow(s.killer, goal);
            return true;
        case CameraState::LookAtLevel:
            goal.point = Vector3::zero();
            return true;
        case CameraState::LookAtTarget:
            Follow(s.target, goal);
            goal.zoom = s.lookAtTargetZoom;
            return true;
        case CameraState::CloserLook:
            Follow(s.player, goal);
            goal.zoom = s.closeLookZoom;
            goal.fov = s.closeLookFov;
            return true;
        case CameraState::LookAtPosition:
            goal.point = s.position;
            return true;
    }
    return false;
}

bool InCameraView(const Camera* camera, const Transform* target) {
    if (!camera || !target) return false;
    const Vector3 p = camera->WorldToViewportPoint(target->position());
    // The z test is needed because a point behind the camera can also project into the 0 to 1
    // square.
    return p.x > 0.0f && p.x < 1.0f && p.y > 0.0f && p.y < 1.0f && p.z > 0.0f;
}

}  // namespace sky
