/*
 * Runs a block of ice from growth to removal. ProcessAppearanceFromZero raises and swells it and
 * restarts a countdown; the end of that countdown in Update, enough fire damage, a fireball's
 * touch or Die all lead through Explode to Shatter, which swaps the main part for fragments and
 * schedules the removal. Telekinesis is a second, separate state: UpdateTelekinesisResistance
 * wears the resistance down until canBeDragged is set, and SetUndraggable restores it. The calls
 * that move the body do nothing unless MovableBody returns one.
 */
#include "hero/IceCube.h"

#include <algorithm>
#include <string>

#include "bots/TelekinesisResistCanvas.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/core/WorldFind.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SpringJoint.h"
#include "hero/PlayerController.h"
#include "hero/WeaponController.h"

namespace sky {

namespace {

// The fragments lie this long after the shatter, then sink this long.
constexpr float kSinkDelay = 8.0f;
constexpr float kSinkTime = 2.0f;
// Seconds a grown block stands after its last growth step.
constexpr float kStandTime = 10.0f;
constexpr float kFragmentsRadius = 10.0f;

// The list is taken by value because the coroutine outlives the call: after a suspension it works
// on its own copy.
Routine PartsDisappearance(std::vector<Ref<Rigidbody>> parts, float delay, float disappearingTime) {
    co_await WaitForSeconds(delay);
    float t = 0.0f;
    // Kinematic bodies are no longer moved by gravity or contacts, so the fragments can slide down
    // through the ground.
    for (const Ref<Rigidbody>& part : parts)
        if (part) part->SetIsKinematic(true);
    do {
        const float dt = Time::deltaTime();
        t += dt;
        // One unit per second, about 2 in all; after 8 s of rest this ends near the default
        // destroyTime of 10 s.
        for (const Ref<Rigidbody>& part : parts)
            if (part) part->transform().SetPosition(part->transform().position() + Vector3::down() * dt);
        co_await NextFrame();
    } while (t < disappearingTime);
}

}  // namespace

void IceCube::Describe(TypeBuilder<IceCube>& t) {
    t.Base<MonoBehaviour>();
    t.Field("mainPart", &IceCube::mainPart);
    t.Field("parts", &IceCube::parts);
    t.Field("explosionForce", &IceCube::explosionForce).NonNegative();
    t.Field("destroyTime", &IceCube::destroyTime).NonNegative();
    t.Field("meltingSpeed", &IceCube::meltingSpeed).Positive();
    t.Field("notDraggable", &IceCube::notDraggable);
    t.Field("telekinesisResistance", &IceCube::telekinesisResistance);
    t.Field("telekinesisTimeRecover", &IceCube::telekinesisTimeRecover).NonNegative();
    t.Field("telekinesisResistCanvas", &IceCube::telekinesisResistCanvas);
    // Shatter calls this by its name through Invoke, so the string here and there must match.
    t.Method("RemoveFromScene", &IceCube::RemoveFromScene);
}

// --- Life cycle ---------------------------------------------------------------

void IceCube::Awake() {
    player = Ref<PlayerController>(world().FindObjectOfType<PlayerController>());
    if (player) playerTransform = Ref<Transform>(player->GetTransform());
}

void IceCube::OnEnable() {
    // A block enabled with no hero in the scene has no one to register with.
    if (PlayerController* hero = player.Get()) hero->OnIceCubeSpawn(this);
    ResetPose();
}

void IceCube::ResetPose() {
    initPos = transform().position();
    if (!body) body = Ref<Rigidbody>(GetComponent<Rigidbody>());
    if (body) body->SetIsKinematic(true);
    if (GameObject* main = mainPart.Get()) main->SetActive(true);
    for (const Ref<Rigidbody>& part : parts)
        if (part) part->gameObject().SetActive(false);
}

void IceCube::Start() {
    initScale = transform().localScale();
    SetUndraggable();
    if (body) body->SetIsKinematic(true);
    std::vector<Collider*> own;
    gameObject().GetComponents(own);
    for (Collider* c : own) mainColliders.emplace_back(c);
}

void IceCube::Update() {
    const float dt = Time::deltaTime();
    if (telekinesisResistance > 0) {
        if (canBeDragged) {
            currentTelekinesisTimeRecover += dt;
            // Time alone ends the draggable state, so a block can turn undraggable while it still
            // hangs on the joint; EndDragging allows for that.
            if (currentTelekinesisTimeRecover >= telekinesisTimeRecover) SetUndraggable();
        }
        if (TelekinesisResistCanvas* bar = telekinesisResistCanvas.Get()) {
            // Shown only while partly worn: of 100, a rest of 60 shows the bar, 100 and 0 hide it.
            // A recovery above has already refilled the value, so the bar goes in the same frame.
            const bool show =
                currentTelekinesisResistance > 0 && currentTelekinesisResistance < telekinesisResistance;
            if (show) {
                if (!isTelekinesisResistCanvasActive) bar->SetActive(true);
                bar->SetTelekinesisResistValues(currentTelekinesisResistance, telekinesisResistance);
            } else if (isTelekinesisResistCanvasActive) {
                bar->SetActive(false);
            }
            isTelekinesisResistCanvasActive = show;
        }
    }
    if (timeToExplode > 0) {
        timeToExplode -= dt;
        if (timeToExplode <= 0) {
            Explode();
            timeToExplode = 0.0f;
        }
    }
}

void IceCube::OnTriggerEnter(Collider& other) {
    // A substring match, so a name with text before or after FireBall counts too; unlike fire
    // damage, this needs no growth.
    if (other.gameObject().name().find(FireballName) == std::string::npos) return;
    Explode();
    timeToExplode = 0.0f;
}

// --- Growth, melting, shatter --------------------------------------------------

void IceCube::ShowScale() {
    // Growth 0 gives 1.5 times the start scale, 0.5 gives 1.575 and 1 gives 1.65.
    transform().SetLocalScale(initScale * (StartScale + (EndScale - StartScale) * Mathf::Clamp01(growthProgress)));
}

void IceCube::ProcessAppearanceFromZero(float p) {
    if (p < growthProgress) return;
    if (body) body->SetIsKinematic(true);
    growthProgress = p;
    ShowScale();
    // Counted from initPos, which ResetPose takes, so repeated steps don't add up: p = 1 rests 0.3
    // above the start.
    transform().SetPosition(initPos + Vector3::up() * (0.3f * p));
    timeToExplode = kStandTime;
}

void IceCube::GetDamage(float amount, MagicSchool magicSchool, bool) {
    if (magicSchool != MagicSchool::Fire || growthProgress <= 0) return;
    // With meltingSpeed 0.1, 5 points of fire take 0.5: growth 0.8 shrinks to 0.3, while growth
    // 0.4 falls below zero and the block shatters.
    growthProgress -= meltingSpeed * amount;
    if (growthProgress > 0) {
        ShowScale();
        return;
    }
    Explode();
    timeToExplode = 0.0f;
}

void IceCube::Die() {
    Explode();
    timeToExplode = 0.0f;
}

void IceCube::Explode() { Shatter(true); }

void IceCube::Shatter(bool tellHero) {
    GameObject* main = mainPart.Get();
    // With a main part its active flag is the guard; `shattered` decides only for a block without
    // one. Either way a repeated call leaves before it reports to the hero or schedules the
    // removal again.
    if (main ? !main->activeSelf() : shattered) return;
    shattered = true;
    for (const Ref<Collider>& c : mainColliders)
        if (c) c->SetEnabled(false);
    if (main) main->SetActive(false);
    const Vector3 at = transform().position();
    for (const Ref<Rigidbody>& part : parts) {
        if (!part) continue;
        part->gameObject().SetActive(true);
        part->AddExplosionForce(explosionForce, at, kFragmentsRadius);
    }
    if (tellHero)
        if (PlayerController* hero = player.Get()) hero->OnIceCubeDestroy(this);
    Invoke("RemoveFromScene", destroyTime);
    StartRoutine(PartsDisappearance(parts, kSinkDelay, kSinkTime));
}

void IceCube::RemoveFromScene() { Destroy(gameObject()); }

bool IceCube::HasConflictingDebuffs(MagicSchool, std::vector<Ref<DebuffInfo>>& debuffInfos) const {
    debuffInfos.clear();
    return false;
}

bool IceCube::HasDebuff(MagicSchool, Ref<DebuffInfo>& debuffInfo) const {
    debuffInfo = Ref<DebuffInfo>();
    return false;
}

// --- Telekinesis ----------------------------------------------------------------

Rigidbody* IceCube::MovableBody() const { return canBeDragged && !notDraggable ? body.Get() : nullptr; }

// Needs a body, so callers get one from MovableBody first. The raised angular drag stays until
// Release.
void IceCube::StopBody() {
    Rigidbody* b = body.Get();
    b->SetVelocity(Vector3::zero());
    b->SetAngularVelocity(Vector3::zero());
    b->SetAngularDrag(ForcedMovementAngularDrag);
}

void IceCube::Release() {
    if (Rigidbody* b = body.Get()) b->SetAngularDrag(DefaultAngularDrag);
    if (SpringJoint* j = joint.Get()) Destroy(j);
    // Cleared so that the next StartDragging builds a new joint instead of using the destroyed
    // one.
    joint = Ref<SpringJoint>();
}

void IceCube::SetUndraggable() {
    canBeDragged = false;
    currentTelekinesisResistance = telekinesisResistance;
    currentTelekinesisTimeRecover = 0.0f;
}

void IceCube::ForcedMoveTo(const Vector3& position) {
    Rigidbody* b = MovableBody();
    if (!b) return;
    StopBody();
    b->MovePosition(position);
}

void IceCube::Pull(float pullForce, const Vector3& pullPosition, bool) {
    Rigidbody* b = MovableBody();
    if (!b) return;
    // Speed is wiped at each step, so pulls don't build up; within 1 m the block just stops.
    StopBody();
    const Vector3 toPoint = pullPosition - transform().position();
    if (toPoint.magnitude() > 1.0f) b->AddForce(toPoint.normalized() * pullForce);
}

void IceCube::Push(float force, const Vector3& explosionPosition, float explosionRadius, float, float upwardsModifier,
                   DebuffInfo*) {
    if (Rigidbody* b = MovableBody()) b->AddExplosionForce(force, explosionPosition, explosionRadius, upwardsModifier);
}

void IceCube::PushFromPlayer(float pushForce, float) {
    Rigidbody* b = MovableBody();
    if (!b || !playerTransform) return;
    b->AddForce(playerTransform->forward() * pushForce, ForceMode::Impulse);
}

void IceCube::StartDragging(Rigidbody* dragBody) {
    Rigidbody* b = MovableBody();
    if (!b || !dragBody) return;
    // Growth and ResetPose leave the body kinematic, and the spring could not move it that way.
    b->SetIsKinematic(false);
    if (!joint) {
        SpringJoint& j = gameObject().AddComponent<SpringJoint>();
        j.SetAutoConfigureConnectedAnchor(false);
        j.SetConnectedAnchor(Vector3::zero());
        j.SetDamper(50.0f);
        joint = Ref<SpringJoint>(&j);
    }
    if (joint->connectedBody() != dragBody) {
        joint->SetAnchor(dragBody->centerOfMass());
        joint->SetConnectedBody(dragBody);
        joint->SetSpring(HipsJointForce);
    }
}

void IceCube::EndDragging() {
    // Tests the body itself and not MovableBody, which gives null once the recovery time has run
    // out; the joint would then stay.
    if (body && !notDraggable) Release();
    SetUndraggable();
}

void IceCube::DisableDragging() { SetUndraggable(); }

void IceCube::UpdateTelekinesisResistance() {
    // Without resistance the first call frees the block, and Update, which then skips the
    // recovery, leaves it so until EndDragging or DisableDragging.
    if (telekinesisResistance <= 0) {
        canBeDragged = true;
        return;
    }
    if (canBeDragged || currentTelekinesisResistance <= 0) return;
    float rate = 0.0f;
    if (PlayerController* hero = player.Get())
        if (const Ref<WeaponController> spell = hero->GetWeaponControllerForSpell(MagicSchool::Telekinesis))
            rate = spell->GetMaxDamage();
    // A resistance of 20 against a rate of 10 lasts 2 s; without the hero or the spell the rate is
    // 0 and nothing wears.
    currentTelekinesisResistance -= rate * Time::deltaTime();
    if (currentTelekinesisResistance <= 0) canBeDragged = true;
}

}  // namespace sky
