/*
 * Aims the arrow along the world direction to the target instead of a screen angle, reusing the
 * base's timed check. Start subscribes Init and hides the object; Init switches it on again, and
 * OnDestroy removes the subscription.
 */
#include "ui/QuestPointer3D.h"

#include "engine/core/GameObject.h"
#include "engine/core/MathCodecs.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "framework/EventSO.h"

namespace sky {

void QuestPointer3D::Describe(TypeBuilder<QuestPointer3D>& t) {
    t.Base<QuestPointer>();
    t.Field("sceneLoadingEvent", &QuestPointer3D::sceneLoadingEvent);
    t.Field("playerTransform", &QuestPointer3D::playerTransform);
    t.Field("offset", &QuestPointer3D::offset);
    t.Field("localSpace", &QuestPointer3D::localSpace);
}

void QuestPointer3D::Start() {
    // Subscribed through the base pointer and method; OnDestroy passes the same pair so that the
    // two match.
    if (EventSO* loaded = sceneLoadingEvent.Get()) loaded->Subscribe(static_cast<QuestPointer*>(this), &QuestPointer::Init);
    gameObject().SetActive(false);
    if (!localSpace) return;
    if (Camera* main = Camera::main()) {
        transform().SetParent(&main->transform(), false);
        transform().SetLocalPosition(offset);
    }
}

void QuestPointer3D::OnDestroy() {
    if (EventSO* loaded = sceneLoadingEvent.Get())
        loaded->Unsubscribe(static_cast<QuestPointer*>(this), &QuestPointer::Init);
}

void QuestPointer3D::Update() {
    CheckTarget();
    RotatePointerToTarget();
}

void QuestPointer3D::RotatePointerToTarget() {
    Transform* arrow = uiPointer.Get();
    const Transform* target = targetTransform.Get();
    if (showPointer && arrow && target) {
        const Transform* parent = transform().parent();
        const Vector3 from = parent ? parent->position() : transform().position();
        const Vector3 look = target->position() - from;
        // A target at the very same point gives no direction, so the last rotation is kept.
        if (look.sqrMagnitude() > 0.0f) arrow->SetRotation(Quaternion::LookRotation(look));
    }
    // With localSpace the parenting done in Start carries the object along. Otherwise its position
    // is recomputed from the rig on each update, even while the arrow is hidden.
    if (localSpace) return;
    if (const Transform* rig = playerTransform.Get()) transform().SetPosition(rig->TransformPoint(offset));
}

}  // namespace sky
