/*
 * Runs the item's drag, its launch flight and its return to the starting place. StartDragging and
 * Launch begin a movement, and Release is the shared way to end either, also reached through
 * EndDragging and SetComponentsEnabled. The return is a countdown in Update that runs only while
 * both restore flags are set. allowedToUse gates dragging alone here; it does not stop a launch.
 */
#include "hero/HoldableObject.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SpringJoint.h"
#include "framework/BezierCurve.h"
#include "world/DragJoint.h"

namespace sky {

void HoldableObject::Describe(TypeBuilder<HoldableObject>& t) {
    t.Base<LevelEntityBase>();
    t.Field("rigidBody", &HoldableObject::rigidBody);
    t.Field("behaviours", &HoldableObject::behaviours);
    t.Field("gameObjects", &HoldableObject::gameObjects);
    t.Field("restoreToInitialPlace", &HoldableObject::restoreToInitialPlace);
    t.Field("restoreToInitialPlaceTime", &HoldableObject::restoreToInitialPlaceTime).NonNegative();
    t.Field("flyTime", &HoldableObject::flyTime).NonNegative();
    t.Field("flyHeight", &HoldableObject::flyHeight).NonNegative();
    t.Field("dropPosOffsetY", &HoldableObject::dropPosOffsetY).NonNegative();
    // Switching its own object off would end the item itself.
    t.Check([](const HoldableObject& item) {
        for (std::size_t i = 0; i < item.gameObjects.size(); ++i)
            if (item.gameObjects[i].Get() == &item.gameObject())
                return Refusal{"gameObjects[" + std::to_string(i) + "]", "must not be the item's own object"};
        return Refusal{};
    });
}

void HoldableObject::Awake() {
    allowToRestore = false;
    allowedToUse = true;
    timer = restoreToInitialPlaceTime;
    const Transform& t = transform();
    // The pose is stored relative to the parent, so the item returns to the right spot even if
    // that parent has moved.
    initialParentTransform = Ref<Transform>(t.parent());
    initialLocalPosition = t.localPosition();
    initialLocalRotation = t.localRotation();
    initialLocalScale = t.localScale();
}

void HoldableObject::SetAllowToRestore(bool value) {
    allowToRestore = value;
    if (!value) ResetTimer();
}

void HoldableObject::Release() {
    // The flight ends first, as it would otherwise go on setting the position each frame.
    StopRoutine(flight);
    if (Rigidbody* body = rigidBody.Get()) body->SetIsKinematic(true);
    if (SpringJoint* j = joint.Get()) Destroy(j);
    // Emptied so that the next StartDragging does not pass Attach the joint just destroyed.
    joint = Ref<SpringJoint>();
}

void HoldableObject::SetComponentsEnabled(bool enabled) {
    Release();
    for (const Ref<Behaviour>& b : behaviours)
        if (Behaviour* behaviour = b.Get()) behaviour->SetEnabled(enabled);
    for (const Ref<GameObject>& g : gameObjects)
        if (GameObject* go = g.Get()) go->SetActive(enabled);
}

void HoldableObject::Update() {
    if (!restoreToInitialPlace || !allowToRestore) return;
    timer -= Time::deltaTime();
    if (timer > 0.0f) return;
    timer = restoreToInitialPlaceTime;
    // Clearing the flag makes the return happen once per SetAllowToRestore(true).
    allowToRestore = false;
    RestoreToInitialPlace();
}

void HoldableObject::RestoreToInitialPlace() {
    Transform& t = transform();
    // The parent is set first because the recorded pose is local to it.
    t.SetParent(initialParentTransform.Get(), false);
    t.SetLocalPosition(initialLocalPosition);
    t.SetLocalRotation(initialLocalRotation);
    t.SetLocalScale(initialLocalScale);
}

void HoldableObject::Launch(const Vector3& to) {
    // Two flights at once would both write the position, so a new launch replaces the old one.
    StopRoutine(flight);
    flight = StartRoutine(LaunchFlight(to));
}

Routine HoldableObject::LaunchFlight(Vector3 to) {
    const Vector3 start = transform().position();
    // From (0, 0, 0) to (4, 0, 0) with flyHeight 2, the middle point is (2, 2, 0).
    const Vector3 middle = (start + to) * 0.5f + Vector3::up() * flyHeight;
    const Vector3 end = to + Vector3::up() * dropPosOffsetY;
    float t = 0.0f;
    // A flyTime of 0 skips the loop, which avoids dividing by zero and puts the item at the end at
    // once.
    while (t < flyTime) {
        transform().SetPosition(BezierCurve::GetCurvedPosition(t / flyTime, start, middle, end));
        t += Time::deltaTime();
        co_await NextFrame();
    }
    // Frames rarely land on flyTime exactly: with 0.3 s and frames of 0.125 s the last curve point
    // is at 0.25 s, so the end is set explicitly.
    transform().SetPosition(end);
}

void HoldableObject::StartDragging(Rigidbody* dragBody) {
    if (!allowedToUse || !dragBody) return;
    DragJoint{HipsJointForce, JointDamper, JointMinDistance, JointMaxDistance}.Attach(gameObject(), joint, *dragBody);
    // Joint forces do not move a kinematic body, so it must be made dynamic for the drag to work;
    // Release turns it back.
    if (Rigidbody* body = rigidBody.Get()) body->SetIsKinematic(false);
}

}  // namespace sky
