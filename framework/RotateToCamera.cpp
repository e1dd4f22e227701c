/*
 * Start stores the transforms of the object and the main camera, Update counts the frame time
 * down, and Turn applies the camera's orientation. The camera is looked up only in Start, so one
 * that becomes main later is not followed.
 */
#include "framework/RotateToCamera.h"

#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace sky {

void RotateToCamera::Describe(TypeBuilder<RotateToCamera>& t) {
    t.Base<MonoBehaviour>();
    t.Field("m_anchorTransform", &RotateToCamera::m_anchorTransform);
    t.Field("m_anchorDist", &RotateToCamera::m_anchorDist);
}

void RotateToCamera::Start() {
    m_Transform = Ref<Transform>(&transform());
    Camera* cam = Camera::main();
    m_MainCamera = Ref<Camera>(cam);
    m_MainCameraTransform = cam ? Ref<Transform>(&cam->transform()) : Ref<Transform>();
    tickTime = TickPeriod;
}

void RotateToCamera::Update() {
    tickTime -= Time::deltaTime();
    if (tickTime > 0.0f) return;
    tickTime = TickPeriod;  // the overshoot is dropped
    Turn();
}

void RotateToCamera::Turn() {
    Transform* self = m_Transform.Get();
    const Transform* cam = m_MainCameraTransform.Get();
    if (!self || !cam) return;
    const Quaternion camRotation = cam->rotation();
    // With an unrotated camera and distance 2, an anchor at z 10 puts the object at z 8.
    if (const Transform* anchor = m_anchorTransform.Get())
        self->SetPosition(anchor->position() - camRotation * Vector3(0.0f, 0.0f, m_anchorDist));
    // Aimed after the move, since the target point is measured from the new position.
    self->LookAt(self->position() + camRotation * Vector3::forward(), camRotation * Vector3::up());
}

}  // namespace sky
