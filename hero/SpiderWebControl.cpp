/*
 * Flies a pooled web from launch to landing and back to the pool. Launch picks one of two modes
 * and resets what the last flight left behind. A targeted web is stepped along its forward axis by
 * FixedUpdate until distToFly runs out, while a thrown one is carried by physics and ends on a
 * trigger or collision. Both end in Land, which starts the fade and schedules ReturnWeb.
 * `launched` is true only between Launch and Land, so late contacts are ignored.
 */
#include "hero/SpiderWebControl.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/core/WorldFind.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "framework/PoolSystem.h"
#include "hero/CrosshairRay.h"
#include "hero/HoldableObject.h"
#include "hero/PlayerController.h"
#include "ui/IGameUIController.h"

namespace sky {

void SpiderWebControl::Describe(TypeBuilder<SpiderWebControl>& t) {
    t.Base<SuperheroBulletObject>();
    t.Field("body", &SpiderWebControl::body).NotEmpty();
    t.Field("animator", &SpiderWebControl::animator);
    t.Field("kinematicAnimator", &SpiderWebControl::kinematicAnimator);
    t.Field("transformComponent", &SpiderWebControl::transformComponent).NotEmpty();
    t.Field("transformWeb", &SpiderWebControl::transformWeb);
    t.Field("transformKinematicWeb", &SpiderWebControl::transformKinematicWeb);
    t.Field("transformParentWeb", &SpiderWebControl::transformParentWeb);
    t.Field("movingSpeed", &SpiderWebControl::movingSpeed).NonNegative();
    t.Field("kinematicSpeedCoef", &SpiderWebControl::kinematicSpeedCoef).NonNegative();
    t.Field("speedRotateToGround", &SpiderWebControl::speedRotateToGround);
    t.Field("timeToDestroy", &SpiderWebControl::timeToDestroy).NonNegative();
    t.Field("visualMeshes", &SpiderWebControl::visualMeshes);
}

void SpiderWebControl::Launch(Camera* camera, IGameUIController* ui) {
    gameCamera = Ref<Camera>(camera);
    uiController = Ref<IGameUIController>(ui);
    Transform* moving = transformComponent.Get();
    if (moving) moving->SetParent(nullptr, true);

    // Without a UI the web is thrown. Setting the kinematic flag here also frees a body that Land
    // froze on the last flight, before the impulse below needs it dynamic.
    isTargetSelected = ui && ui->IsAimActiveStateOn();
    Rigidbody* rb = body.Get();
    if (rb) rb->SetIsKinematic(isTargetSelected);

    // An earlier landing on an obstacle may have switched the meshes off.
    for (const Ref<MeshRenderer>& mesh : visualMeshes)
        if (MeshRenderer* m = mesh.Get()) m->SetEnabled(true);
    if (Transform* web = transformKinematicWeb.Get()) web->gameObject().SetActive(isTargetSelected);
    if (Transform* web = transformWeb.Get()) web->gameObject().SetActive(!isTargetSelected);
    if (!playerTransform)
        if (const PlayerController* hero = world().FindObjectOfType<PlayerController>())
            playerTransform = Ref<Transform>(hero->GetTransform());

    Vector3 direction;
    RaycastHit hit;
    if (camera && Physics::Raycast(CrosshairRay(*camera, ui), hit, RangeRay, Physics::AllLayers)) {
        const Vector3 toHit = hit.point - transform().position();
        direction = toHit.normalized();
        if (isTargetSelected)
            distToFly = toHit.magnitude();
        else if (rb)
            rb->AddForce(direction * movingSpeed, ForceMode::Impulse);
    } else {
        // A targeted web whose ray met nothing has no distance to cover, so it takes a single step
        // and lands.
        distToFly = 0.0f;
        const Transform* hero = playerTransform.Get();
        direction = hero ? hero->forward() : transform().forward();
        if (!isTargetSelected && rb) rb->AddForce(direction * movingSpeed, ForceMode::Impulse);
    }

    // The rotation sets the course of a targeted flight, since FixedUpdate moves along forward. A
    // zero direction, as when the hit point is the web's own position, gives no rotation to look
    // along.
    if (moving && direction.sqrMagnitude() > 0.0f) moving->SetRotation(Quaternion::LookRotation(direction));
    for (const Ref<Transform>& visual : {transformWeb, transformKinematicWeb})
        if (Transform* v = visual.Get()) v->SetLocalPosition(Vector3::zero());
    // Undoes the shrinking that Fade did on the last flight.
    if (Transform* parent = transformParentWeb.Get()) parent->SetLocalScale(Vector3::one());
    if (Animator* a = (isTargetSelected ? kinematicAnimator : animator).Get()) a->SetTrigger(IncreaseAnimParameter);
    launched = true;
}

void SpiderWebControl::FixedUpdate() {
    if (!launched) return;
    Transform* moving = transformComponent.Get();
    if (!moving) return;
    if (!isTargetSelected) {
        // The turn is per step and not scaled by time: at 0.3 degrees, 50 steps turn the web by
        // 15.
        moving->Rotate(Vector3::right(), speedRotateToGround, Space::Self);
        return;
    }
    // With the defaults the speed is 12 x 0.2 = 2.4 m/s, so a 0.02 s step covers 0.048 m and a
    // target 4.8 m away is reached in about 100 steps.
    const float step = movingSpeed * kinematicSpeedCoef * Time::deltaTime();
    const Vector3 next = moving->position() + moving->forward() * step;
    if (Rigidbody* rb = body.Get())
        rb->MovePosition(next);
    else
        moving->SetPosition(next);
    distToFly -= step;
    if (distToFly <= 0.0f) Land(false);
}

// Launch detaches the moving part from its parent, so the test starts from that part and not from
// this object.
bool SpiderWebControl::IsOwnPart(const Collider& other) const {
    const Transform* moving = transformComponent.Get();
    return other.transform().IsChildOf(moving ? *moving : transform());
}

// A targeted web passes through triggers. For a thrown one, volumes tagged as triggers count only
// if they carry a HoldableObject.
void SpiderWebControl::OnTriggerEnter(Collider& other) {
    if (!launched || isTargetSelected || IsOwnPart(other)) return;
    const GameObject& go = other.gameObject();
    if (go.CompareTag(PlayerTag)) return;
    if (go.CompareTag(TriggerTag) && !go.GetComponent<HoldableObject>()) return;
    Land(true);
}

void SpiderWebControl::OnCollisionEnter(const Collision& collision) {
    const Collider* other = collision.collider();
    if (!launched || !other || IsOwnPart(*other) || other->gameObject().CompareTag(PlayerTag)) return;
    Land(true);
}

// Stopping older routines first keeps two fades from scaling the same transform. A flight that ran
// its distance keeps its meshes, so the shrinking is seen; a hit hides them at once.
void SpiderWebControl::Land(bool hideMeshes) {
    launched = false;
    if (Rigidbody* rb = body.Get()) rb->SetIsKinematic(true);
    StopAllRoutines();
    StartRoutine(Fade());
    Invoke(&SpiderWebControl::ReturnWeb, timeToDestroy);
    if (hideMeshes)
        for (const Ref<MeshRenderer>& mesh : visualMeshes)
            if (MeshRenderer* m = mesh.Get()) m->SetEnabled(false);
}

Routine SpiderWebControl::Fade() {
    Transform* parent = transformParentWeb.Get();
    if (!parent) co_return;
    const Vector3 from = parent->localScale();
    float t = 0.0f;
    while (t < FadeTime) {
        t += Time::deltaTime();
        // Scaling from the starting size keeps the shrink linear: half of it is left after 0.5 s.
        // The ref is read again because the transform may be destroyed between frames.
        if (Transform* p = transformParentWeb.Get()) p->SetLocalScale(Vector3::Lerp(from, Vector3::zero(), t / FadeTime));
        co_await NextFrame();
    }
}

// Ends a fade still running, which happens when timeToDestroy is shorter than FadeTime.
void SpiderWebControl::ReturnWeb() {
    StopAllRoutines();
    if (Rigidbody* rb = body.Get())
        if (!rb->isKinematic()) rb->SetVelocity(Vector3::zero());
    PoolSystem::ReturnToPool(this);
}

}  // namespace sky
