/*
 * Runs a wooden prop that telekinesis can move and that dies in one of two ways. Fire starts a
 * routine that plays the burning and switches the object off at its end; other damage throws the
 * parts and switches it off at once. GetDamage picks the way and reports to the quests. Most
 * telekinesis calls go through MovableBody, which gives null for a block that may not be dragged,
 * so they do nothing there.
 */
#include "world/WoodenBlock.h"

#include <algorithm>


#include "bots/BotCanvas.h"
#include "bots/TelekinesisResistCanvas.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/core/WorldFind.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderCodecs.h"
#include "flow/IGameController.h"
#include "flow/IQuestsManager.h"
#include "hero/PlayerController.h"
#include "ui/IGameUIController.h"
#include "world/DestroyedPartsThrower.h"
#include "world/DragJoint.h"

namespace sky {

void WoodenBlock::Describe(TypeBuilder<WoodenBlock>& t) {
    t.Base<BaseDestructibleProps>();
    t.Field("burnParts", &WoodenBlock::burnParts);
    t.Field("burnAnimators", &WoodenBlock::burnAnimators);
    t.Field("burnMaterial", &WoodenBlock::burnMaterial);
    // DeathAnimation divides by this, so it must not be zero.
    t.Field("deathTime", &WoodenBlock::deathTime).Positive();
    t.Field("notDraggable", &WoodenBlock::notDraggable);
    t.Field("canvas", &WoodenBlock::canvas);
    t.Field("telekinesisDraggingOutlineMaterial", &WoodenBlock::telekinesisDraggingOutlineMaterial);
    t.Field("isStaticObject", &WoodenBlock::isStaticObject);
    t.Field("destroyedPartsThrower", &WoodenBlock::destroyedPartsThrower);
}

void WoodenBlock::Start() {
    // Skipped when the state has already been set up, so that state is not overwritten.
    if (!initialized) InitState();
    canBeDragged = true;
    body = Ref<Rigidbody>(GetComponent<Rigidbody>());
    // A transform already given through SetPlayerController wins over the world search.
    if (!playerTransform)
        if (PlayerController* hero = world().FindObjectOfType<PlayerController>())
            playerTransform = Ref<Transform>(hero->GetTransform());
    if (BotCanvas* bar = canvas.Get()) {
        bar->SetActive(false);
        bar->SetLevel(entityLevel);
        if (const IGameUIController* ui = gameUIController.Get())
            for (MagicSchool school : magicResists)
                if (auto icon = ui->GetMagicSchoolIcon(school)) bar->AddResistIcon(std::move(icon));
        if (TelekinesisResistCanvas* resist = bar->GetTelekinesisResistCanvas()) resist->gameObject().SetActive(false);
    }
}

void WoodenBlock::SetPlayerController(PlayerController* playerController) {
    if (playerController) playerTransform = Ref<Transform>(playerController->GetTransform());
}

// --- Damage and death -----------------------------------------------------------------

void WoodenBlock::GetDamage(float damage, MagicSchool magicSchool, bool isPeriodical) {
    // A burning block keeps 0 health until its death animation ends, so it
    // ignores hits meanwhile.
    if (damage <= 0 || currentHealth <= 0) return;
    BotCanvas* bar = canvas.Get();
    if (bar && !bar->gameObject().activeSelf()) bar->SetActive(true);
    BaseDestructibleProps::GetDamage(damage, magicSchool, isPeriodical);
    // The bar does not drop below 1 here, even on the killing hit; from then on a burning block's
    // bar is driven by DeathAnimation.
    if (bar) bar->SetHealthValues(std::max(currentHealth, 1.0f), maxHealth);
    // Everything below runs once per death, because the check at the top turns away hits on a
    // block with no health left.
    if (currentHealth > 0) return;
    const bool byFire = magicSchool == MagicSchool::Fire;
    if (byFire) {
        if (burnMaterial)
            for (const Ref<MeshRenderer>& r : burnParts)
                if (MeshRenderer* renderer = r.Get()) renderer->SetSharedMaterial(burnMaterial);
        for (const Ref<Animator>& a : burnAnimators)
            if (Animator* animator = a.Get()) animator->SetEnabled(true);
        dying = true;
        StartRoutine(DeathAnimation());
    } else if (DestroyedPartsThrower* thrower = destroyedPartsThrower.Get()) {
        thrower->ThrowParts(transform().position());
    }
    if (IQuestsManager* quests = questsManager.Get()) {
        quests->OnInteractQuestIncrease(1);
        quests->OnEnvironmentDestroyed(GetEntityName());
    }
    Die();
    // A burning block must stay active for its routine to play; DeathAnimation switches it off
    // instead.
    if (!byFire) gameObject().SetActive(false);
}

// Has three looks: with a burn material the routine only waits out deathTime, with burn parts
// alone it darkens them to black, and with neither it shrinks the block to a hundredth of its
// size.
Routine WoodenBlock::DeathAnimation() {
    float t = 0.0f;
    const bool shrink = !burnMaterial;
    const bool darken = !burnParts.empty() && !burnMaterial;
    const Vector3 startScale = transform().localScale();
    const Vector3 endScale = startScale * 0.01f;
    for (;;) {
        t += Time::deltaTime();
        const float k = Mathf::Clamp01(t / deathTime);
        if (darken) {
            for (const Ref<MeshRenderer>& r : burnParts)
                if (MeshRenderer* renderer = r.Get()) renderer->material().SetColor(Color(1 - k, 1 - k, 1 - k, 1));
        } else if (shrink) {
            transform().SetLocalScale(Vector3::Lerp(startScale, endScale, k));
        }
        if (BotCanvas* bar = canvas.Get()) bar->SetHealthValues(1.0f - t / deathTime, maxHealth);
        co_await NextFrame();
        // Tested after the yield, so the final state is shown for a frame. With deathTime 1 and
        // frames of 0.4 s, t runs 0.4, 0.8, 1.2 and k runs 0.4, 0.8, 1 before the loop ends.
        if (t >= deathTime) break;
    }
    dying = false;
    gameObject().SetActive(false);
}

// --- Telekinesis ------------------------------------------------------------------------

Rigidbody* WoodenBlock::MovableBody() const { return canBeDragged && !notDraggable ? body.Get() : nullptr; }

void WoodenBlock::StartDragging(Rigidbody* dragBody) {
    Rigidbody* own = MovableBody();
    if (!own) return;
    if (HeroLevel(MagicSchool::Telekinesis) < entityLevel) {
        if (combatTextDelay <= 0) {
            // The refusal text appears at the authored pivot if there is one, otherwise at the
            // block.
            const Vector3 pivot = combatTextPivot ? combatTextPivot->position() : transform().position();
            ShowRefusal(LevelRequiredText(MagicSchool::Telekinesis, entityLevel),
                        pivot, true);
        }
        return;
    }
    if (!dragBody) return;
    // Physics must drive the body, or the spring attached next would have no effect.
    own->SetIsKinematic(false);
    DragJoint{HipsJointForce, JointDamper, std::nullopt, std::nullopt}.Attach(gameObject(), joint, *dragBody);
    SetOutlineVisible(true);
}

void WoodenBlock::Release() {
    Rigidbody* own = MovableBody();
    if (!own) return;
    own->SetAngularDrag(DefaultAngularDrag);
    if (SpringJoint* j = joint.Get()) Destroy(j);
    // Cleared along with the joint so that no reference to a destroyed component is kept.
    joint = Ref<SpringJoint>();
    SetOutlineVisible(false);
}

void WoodenBlock::EndPulling() {
    // The component is on only for the length of a pull; Pull enables it again.
    SetEnabled(false);
    Release();
}

void WoodenBlock::Pull(float pullForce, const Vector3& pullPosition, bool) {
    SetEnabled(true);
    Rigidbody* own = MovableBody();
    if (!own) return;
    own->SetIsKinematic(false);
    DragJoint::Stop(*own, ForcedMovementAngularDrag);
    const Vector3 toPoint = pullPosition - transform().position();
    // No force within 1 unit of the target, so the block does not jitter around it: at 3 units it
    // gets the full pullForce, at 0.8 none. The force does not grow with distance.
    if (toPoint.magnitude() > 1.0f) own->AddForce(toPoint.normalized() * pullForce);
}

void WoodenBlock::Push(float explosionForce, const Vector3& explosionPosition, float explosionRadius, float,
                       float upwardsModifier, DebuffInfo*) {
    Rigidbody* own = MovableBody();
    if (!own) return;
    // Explosion forces have no effect on a kinematic body. The damage and debuff arguments are
    // unused.
    own->SetIsKinematic(false);
    own->AddExplosionForce(explosionForce, explosionPosition, explosionRadius, upwardsModifier);
}

void WoodenBlock::PushFromPlayer(float pushForce, float) {
    Rigidbody* own = MovableBody();
    if (!own) return;
    own->SetIsKinematic(false);
    // Without a known hero there is no direction to push in, so no impulse is given.
    if (const Transform* hero = playerTransform.Get()) own->AddForce(hero->forward() * pushForce, ForceMode::Impulse);
}

// Uses the body directly, so the draggable flags are not consulted here.
void WoodenBlock::ForcedMoveTo(const Vector3& position) {
    Rigidbody* own = body.Get();
    if (!own) return;
    DragJoint::Stop(*own, ForcedMovementAngularDrag);
    own->MovePosition(position);
}

// Built on the first show and reused afterwards. The child takes the block's layer, so cameras
// that filter by layer treat both alike.
void WoodenBlock::SetOutlineVisible(bool visible) {
    GameObject* outline = draggingOutlineVisual.Get();
    if (!outline) {
        if (!visible) return;
        const MeshFilter* filter = GetComponent<MeshFilter>();
        outline = &GameObject::Create(gameObject().name() + " Outline", &transform());
        outline->SetLayer(gameObject().layer());
        outline->AddComponent<MeshFilter>().SetSharedMesh(filter ? filter->sharedMesh() : nullptr);
        outline->AddComponent<MeshRenderer>().SetSharedMaterial(telekinesisDraggingOutlineMaterial);
        draggingOutlineVisual = Ref<GameObject>(outline);
    }
    outline->SetActive(visible);
}

}  // namespace sky
