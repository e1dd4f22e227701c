// The bot under telekinesis, webs, pushes and kicks: its resistance, the
// switch between the animated model and the ragdoll, the outline, the
// shove of a resisting bot and the get-up step of its frame.
#include <fmt/format.h>

#include "bots/ActiveRagdoll.h"
#include "bots/AttackBotState.h"
#include "bots/BotAnimatorController.h"
#include "bots/BotCanvas.h"
#include "bots/DyingBotState.h"
#include "bots/FrozenBotState.h"
#include "bots/IdleBotState.h"
#include "bots/PanicBotState.h"
#include "bots/PatrolBotState.h"
#include "bots/PatrollingBot.h"
#include "bots/PatrollingBotSpawner.h"
#include "bots/RagDoll.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "flow/IGameController.h"
#include "flow/IQuestsManager.h"
#include "flow/PlayerUpgrade.h"
#include "hero/PlayerController.h"
#include "hero/WeaponController.h"
#include "ui/IGameUIController.h"

namespace sky {

namespace {
// Carries a bot from standing to lying and back. Telekinesis first wears down
// currentTelekinesisResistance until canBeDragged is set; then StartDragging, Pull or
// PushFromPlayer can act on the body, and SetRagdollActive swaps the animated model for the
// ragdoll. EndDragging and EndPulling release the body and start timeToGetUp, which GetUpStep
// counts down before it stands the bot up or lets it die. isDragging holds that countdown back. A
// bot whose resistance still holds is slid along the ground by StartShove and ShoveStep instead of
// falling.
bool AgentRuns(const NavMeshAgent* agent) { return agent && agent->isActiveAndEnabled(); }

void StopAndDisable(NavMeshAgent* agent) {
    if (!AgentRuns(agent)) return;
    // The stop is given while the agent still runs, before it is disabled.
    agent->SetIsStopped(true);
    agent->SetEnabled(false);
}

void SwitchCollider(Collider* collider, bool on) {
    if (collider) collider->SetEnabled(on);
}

// A copy of `source` wearing only the outline material.
GameObject* OutlineCopy(const GameObject& source, const Vector3& at, const Quaternion& rotation, Transform* parent,
                        const std::shared_ptr<Material>& material) {
    GameObject* copy = Instantiate(source, at, rotation, parent);
    if (!copy) return nullptr;
    std::vector<Renderer*> renderers;
    // Inactive renderers are collected too, and each gets the outline as its whole material list,
    // so nothing of the source's own look remains on the copy.
    copy->GetComponentsInChildren(renderers, true);
    for (Renderer* r : renderers) r->SetSharedMaterials({material});
    // The source may be hidden at this moment, so the copy is switched on explicitly.
    copy->SetActive(true);
    return copy;
}
}  // namespace

// --- Resistance ---------------------------------------------------------------------

void PatrollingBot::DisableDragging() {
    HideTelekinesisOutline();
    canBeDragged = false;
    currentTelekinesisTimeRecover = telekinesisTimeRecover;
    // The full resistance grows with the level: a base of 20 gives a level 3 bot 60.
    currentTelekinesisResistance = telekinesisResistance * static_cast<float>(botLevel);
}

void PatrollingBot::UpdateTelekinesisResistance() {
    // A bot without a base resistance can be dragged at once and has nothing to drain.
    if (telekinesisResistance <= 0) {
        canBeDragged = true;
        return;
    }
    if (canBeDragged) return;
    // The bot notices the attempt before its resistance breaks, but only if it was idle or on
    // patrol.
    ChangeBehaviorToActive();
    if (currentTelekinesisResistance <= 0) return;
    currentTelekinesisTimeRecover = 0.0f;
    float rate = 0.0f;
    if (const PlayerController* hero = playerController.Get())
        if (const WeaponController* weapon = hero->GetWeaponControllerForSpell(MagicSchool::Telekinesis).Get())
            rate += weapon->GetMaxDamage();
    if (const IGameController* game = gameController.Get()) rate += game->GetPlayerUpgradeValue(PlayerUpgrade::TelekinesisMagic);
    // The rate is per second, the weapon's maximum damage plus the upgrade value. With 20 + 10 =
    // 30, a resistance of 60 lasts two seconds. If neither source is available the rate is 0 and
    // nothing drains.
    currentTelekinesisResistance -= rate * Time::deltaTime();
    ShowTelekinesisOutline();
    if (currentTelekinesisResistance <= 0) {
        canBeDragged = true;
        currentTelekinesisTimeRecover = telekinesisTimeRecover;  // parked until a drag or push ends
    }
}

void PatrollingBot::ReduceTelekinesisResistance(float f) {
    if (telekinesisResistance <= 0) return;
    currentTelekinesisTimeRecover = 0.0f;
    // The amount is taken off at once, not per second, so 20 against a remaining 15 leaves -5 and
    // makes the bot draggable.
    currentTelekinesisResistance -= f;
    if (currentTelekinesisResistance <= 0) {
        canBeDragged = true;
        currentTelekinesisTimeRecover = telekinesisTimeRecover;
    }
}

// --- Grabs, pulls and forced moves --------------------------------------------------

void PatrollingBot::StartDragging(Rigidbody* dragBody) {
    RagDoll* body = ragdoll.Get();
    // The isDragging check keeps a second call from grabbing and joining a body that is already
    // held.
    if (!canBeDragged || !body || !body->IsValid() || isDragging) return;
    const IGameController* game = gameController.Get();
    // Without a game controller the hero counts as level 1, so only bots up to level 1 can be
    // seized.
    const int heroLevel = game ? game->GetMagicLevel(MagicSchool::Telekinesis) : 1;
    if (heroLevel >= botLevel) {
        isDragging = true;
        // The state comes before the ragdoll because SwitchState refuses the frozen state once the
        // body is a ragdoll.
        SwitchState<FrozenBotState>();
        SetRagdollActive(true, false);
        // The outline follows the swap, since it is built for whichever body is showing at the
        // time.
        ShowTelekinesisOutline();
        // Grab must come after SetRagdollActive, which turns the gravity of the hips back on when
        // it isn't levitating.
        body->Grab();
        body->JoinToDragBody(dragBody);
        currentTelekinesisTimeRecover = telekinesisTimeRecover;
    } else if (combatTextDelay <= 0) {
        // The delay is shared with the immunity text, so the two kinds of message hold each other
        // back.
        combatTextDelay = CombatTextIntervalMin;
        if (IGameUIController* ui = gameUIController.Get())
            ui->ShowStatusText(fmt::format("{0} Lvl {1} required", MagicSchoolDisplayName(MagicSchool::Telekinesis), botLevel),
                               transform().position(), Color(1, 0, 0, 1));
    }
}

void PatrollingBot::EndDragging() {
    // The flag is cleared before the checks, so it drops even when there is no usable body.
    isDragging = false;
    RagDoll* body = ragdoll.Get();
    if (!body || IsDead() || !body->IsValid()) return;
    body->Release();
    // The body stays a ragdoll for now; GetUpStep stands it up once this time has passed.
    timeToGetUp = gettingUpTime;
    currentTelekinesisTimeRecover = 0.0f;
    HideTelekinesisOutline();
}

void PatrollingBot::ForcedMoveTo(const Vector3& position) {
    RagDoll* body = ragdoll.Get();
    if (!body || !body->IsValid()) return;
    // Repeated calls are fine for a body already down: the swap returns early, and the grab stops
    // the hips again before the next move. Each call still clears the debuffs.
    SetRagdollActive(true, false);
    body->Grab();
    body->ForcedMoveTo(position);
}

void PatrollingBot::StopForcedMovement() {
    if (RagDoll* body = ragdoll.Get()) body->Release();
    // The bot stands up at once here, with no countdown and no check of the ground, at the place
    // where the hips are.
    SetRagdollActive(false, false);
    isDragging = false;
}

void PatrollingBot::Pull(float pullForce, const Vector3& pullPosition, bool) {
    RagDoll* body = ragdoll.Get();
    // Unlike StartDragging, a pull doesn't compare levels; the broken resistance is enough.
    if (!canBeDragged || !body || !body->IsValid()) return;
    isDragging = true;
    // SetRagdollActive clears the debuffs before it looks at the body, so skipping it for a
    // ragdoll keeps them through repeated pulls.
    if (!IsInRagdoll()) SetRagdollActive(true, false);
    body->Grab();
    const Transform* hips = body->HipsTransform();
    if (!hips) return;
    const Vector3 toPull = pullPosition - hips->position();
    // Within 1 m no force is added, which keeps the body from being driven past the point. At 5 m
    // a force of 200 acts in full; distance doesn't weaken it.
    if (toPull.magnitude() > 1.0f) body->AddForce(toPull.normalized() * pullForce);
}

void PatrollingBot::EndPulling() {
    if (RagDoll* body = ragdoll.Get()) body->Release();
    isDragging = false;
    // If the body isn't a ragdoll by then, GetUpStep simply drops the countdown.
    timeToGetUp = gettingUpTime;
}

// --- Pushes and kicks ---------------------------------------------------------------

void PatrollingBot::Push(float explosionForce, const Vector3& explosionPosition, float explosionRadius, float damage,
                         float, DebuffInfo* debuff) {
    // While isPushed is set, further pushes are ignored, so overlapping blasts count once. The
    // flag is due to clear after 4 seconds.
    if (HasMagicResist(MagicSchool::PunchHulk) || isFriendly || isPushed) return;
    isPushed = true;
    Invoke(&PatrollingBot::DisablePushedFlag, 4.0f);
    if (debuff) ApplyDebuff(debuff);
    // Resistance takes the blow in place of health, even when the blow exceeds it: 30 against a
    // damage of 40 becomes -10 and the bot only slides. The next push then knocks it down, unless
    // the resistance has been refilled.
    if (currentTelekinesisResistance > 0) {
        currentTelekinesisResistance -= damage;  // no health lost
        StartShove(transform().position() - explosionPosition);
    } else {
        timeToGetUp = gettingUpTime;
        GetDamage(damage, MagicSchool::None, false);
        SetRagdollActive(true, false);
        if (RagDoll* body = ragdoll.Get()) body->AddExplosionForce(explosionForce, explosionPosition, explosionRadius, 0.0f);
    }
    currentTelekinesisTimeRecover = 0.0f;
}

void PatrollingBot::PushFromPlayer(float pushForce, float damage) {
    if (!canBeDragged || isFriendly) return;
    // The flag isn't tested here, only set: this shove goes through after a blast, while Push is
    // refused until the flag clears.
    isPushed = true;
    GetDamage(damage, MagicSchool::None, false);
    SetRagdollActive(true, false);
    if (RagDoll* body = ragdoll.Get())
        if (const PlayerController* hero = playerController.Get()) body->Push(hero->transform().forward(), pushForce);
    Invoke(&PatrollingBot::DisablePushedFlag, 2.0f);
}

void PatrollingBot::StartShove(Vector3 direction) {
    direction.y = 0;
    // A blast at the bot's own spot has no level direction; zero then makes the destination the
    // present position, so the slide ends on its first step. Otherwise (3, 5, 4) is flattened and
    // becomes (0.6, 0, 0.8).
    direction = direction.magnitude() < 0.00001f ? Vector3::zero() : direction.normalized();
    const Vector3 from = transform().position();
    RaycastHit hit;
    // With something of groundMask in the way the bot doesn't slide at all, rather than stopping
    // short of it.
    if (Physics::Raycast(from, direction, hit, ShoveDistance, groundMask)) return;
    shoveDestination = from + direction * ShoveDistance;
    // The agent is off during the slide so that it doesn't steer against the positions set by
    // ShoveStep.
    if (NavMeshAgent* agent = navAgent.Get()) agent->SetEnabled(false);
    shoving = true;
}

void PatrollingBot::ShoveStep(float dt) {
    // MoveTowards doesn't overshoot, so a long frame ends exactly on the destination. The step is
    // meaningful only while shoving is set, since shoveDestination is otherwise left over from an
    // earlier slide.
    const Vector3 at = Vector3::MoveTowards(transform().position(), shoveDestination, ShoveSpeed * dt);
    transform().SetPosition(at);
    if ((shoveDestination - at).magnitude() > ShoveArrivalDistance) return;
    shoving = false;
    if (NavMeshAgent* agent = navAgent.Get()) agent->SetEnabled(true);
}

// --- The body -----------------------------------------------------------------------

void PatrollingBot::SetRagdollActive(bool on, bool levitating) {
    // Only a living body that is made to levitate keeps its debuffs. This runs before the early
    // returns below, so even a call that changes nothing else can clear them.
    if (!levitating || IsDead()) ClearAllDebuffs();
    NavMeshAgent* agent = navAgent.Get();
    Collider* collider = botCollider.Get();
    if (RagDoll* body = ragdoll.Get()) {
        const RagDoll* skeleton = ragdollSkeleton.Get();
        const bool skeletonShown = skeleton && skeleton->gameObject().activeSelf();
        if (on) {
            // A body already lying must not be reset, or it would jump back to its rest pose in
            // the middle of a fall.
            if (skeletonShown || IsInRagdoll()) return;
            StopAndDisable(agent);
            SwitchCollider(collider, false);
            // The bones are put in order while the ragdoll is still being prepared, so that it
            // doesn't start with the pose and speed of an earlier fall.
            body->ResetBones(false);
        } else {
            if (skeletonShown) return;  // a burnt body never stands up
            // The ragdoll may have travelled far from the bot's root. The root is moved to the
            // hips with the agent off, so the agent resumes at the new place.
            if (agent) agent->SetEnabled(false);
            if (const Transform* hips = body->HipsTransform()) transform().SetPosition(hips->position());
            if (agent) agent->SetEnabled(true);
            SwitchCollider(collider, true);
        }
        body->gameObject().SetActive(on);
        body->SetLevitating(levitating);
        // Model and ragdoll are shown in turn, never both by this step.
        if (GameObject* model = botModel.Get()) model->SetActive(!on);
    } else {
        if (on) {
            StopAndDisable(agent);
            SwitchCollider(collider, false);
            // Knocked down without a ragdoll: it stands up when its countdown ends.
            if (!IsDead() && !knockedDown) {
                knockedDown = true;
                timeToGetUp = gettingUpTime;
            }
        } else {
            if (agent) agent->SetEnabled(true);
            SwitchCollider(collider, true);
            knockedDown = false;
        }
        if (BotAnimatorController* driver = botAnimatorController.Get()) driver->PlayFallAnimation();
    }
    // The canvas is hidden while the bot lies. The early returns above leave it as it was.
    if (BotCanvas* canvas = botCanvas.Get()) canvas->SetActive(!on);
}

void PatrollingBot::StandUpWithoutRagdoll() {
    // This is the counterpart of the last steps of GetUpStep for a bot without a ragdoll. The bot
    // rises where it stands, since its root never left the place, and there is no check of
    // headroom or ground.
    knockedDown = false;
    if (NavMeshAgent* agent = navAgent.Get()) agent->SetEnabled(true);
    SwitchCollider(botCollider.Get(), true);
    PatrolBanStatusActivate();
    if (BotAnimatorController* driver = botAnimatorController.Get()) driver->PlayGetUpAnimation();
    if (IQuestsManager* quests = questsManager.Get()) quests->OnBotGetUp(this);
    if (BotCanvas* canvas = botCanvas.Get()) canvas->SetActive(true);
}

void PatrollingBot::ActivateRagdollSkeleton() {
    if (IsDead()) ClearAllDebuffs();
    NavMeshAgent* agent = navAgent.Get();
    if (RagDoll* skeleton = ragdollSkeleton.Get()) {
        // Once the skeleton is showing there is nothing left to do. From then on SetRagdollActive
        // also leaves a bot with a ragdoll as it is, in both directions.
        if (skeleton->gameObject().activeSelf()) return;
        StopAndDisable(agent);
        SwitchCollider(botCollider.Get(), false);
        skeleton->ResetBones(false);
        skeleton->gameObject().SetActive(true);
        if (GameObject* model = botModel.Get()) model->SetActive(false);
    } else {
        StopAndDisable(agent);
        SwitchCollider(botCollider.Get(), false);
        if (BotAnimatorController* driver = botAnimatorController.Get()) driver->PlayFallAnimation();
    }
    if (BotCanvas* canvas = botCanvas.Get()) canvas->SetActive(false);
}

void PatrollingBot::ShowTelekinesisOutline() {
    // There is one outline for each form of the body, made on first need and only switched on and
    // off afterwards, so calling this every frame creates no further copies.
    if (IsInRagdoll()) {
        if (GameObject* outline = draggingOutlineVisualRagdoll.Get()) {
            outline->SetActive(true);
            return;
        }
        RagDoll* body = ragdoll.Get();
        if (const GameObject* visual = body->Visual())
            draggingOutlineVisualRagdoll = Ref<GameObject>(OutlineCopy(*visual, body->transform().position(),
                                                                       body->transform().rotation(), &body->transform(),
                                                                       telekinesisDraggingOutlineMaterial));
        return;
    }
    if (GameObject* outline = draggingOutlineVisualNotRagdoll.Get()) {
        outline->SetActive(true);
        return;
    }
    // Only the first mesh is outlined on the standing model.
    const Renderer* first = meshes.empty() ? nullptr : meshes.front().Get();
    if (!first) return;
    GameObject* copy = OutlineCopy(first->gameObject(), transform().position(), transform().rotation(), &transform(),
                                   telekinesisDraggingOutlineMaterial);
    if (copy)
        if (GameObject* model = botModel.Get()) copy->transform().SetParent(&model->transform(), true);
    draggingOutlineVisualNotRagdoll = Ref<GameObject>(copy);
}

void PatrollingBot::HideTelekinesisOutline() {
    // Both are hidden, because the body may have changed its form since the outline was shown.
    if (GameObject* outline = draggingOutlineVisualRagdoll.Get()) outline->SetActive(false);
    if (GameObject* outline = draggingOutlineVisualNotRagdoll.Get()) outline->SetActive(false);
}

void PatrollingBot::OnSpiderWebAttach(DebuffInfo* debuff) {
    ApplyDebuff(debuff);
    // The ragdoll's driver is started whether or not the debuff was accepted.
    if (RagDoll* body = ragdoll.Get())
        if (ActiveRagdoll* driver = body->activeRagdoll.Get()) driver->ActivateMovement();
}

void PatrollingBot::OnSpiderWebRemove() {
    // Only the driver stops here; the web's debuff is left to its own countdown.
    if (RagDoll* body = ragdoll.Get())
        if (ActiveRagdoll* driver = body->activeRagdoll.Get()) driver->DeactivateMovement();
}

// --- Getting up ---------------------------------------------------------------------

bool PatrollingBot::IsGroundCheckForRagdoll() const {
    const RagDoll* body = ragdoll.Get();
    const Transform* hips = body ? body->HipsTransform() : nullptr;
    if (!hips) return false;
    RaycastHit hit;
    // The ray starts 2 m above the hips, so a body sunk slightly into the floor still finds it.
    // Those 2 m count towards the maximum distance.
    if (!Physics::Raycast(hips->position() + Vector3(0, 2, 0), Vector3::down(), hit, MaxRagdollGroundCheckDistance,
                          groundMask))
        return false;
    const PatrollingBotSpawner* spawner = patrollingBotSpawner.Get();
    // The path is asked of an agent supplied by the spawner: a spot is good if that agent could
    // walk all the way to it. With no spawner or no active agent the answer is false, and
    // GetUpStep then lets the bot die.
    const NavMeshAgent* agent = spawner ? spawner->GetRandomActiveAgent() : nullptr;
    if (!agent) return false;
    NavMeshPath path;
    return agent->CalculatePath(hit.point, path) && path.status() == NavMeshPathStatus::PathComplete;
}

bool PatrollingBot::GetUpStep(float dt) {
    RagDoll* body = ragdoll.Get();
    // A spent countdown stays at or below 0, so later calls end here until a new release or push
    // sets it.
    if (!(timeToGetUp > 0)) return false;
    // Already on its feet (the hips met the floor after a release): the
    // countdown is over, and the put-away ragdoll's speed means nothing.
    if (!IsInRagdoll()) {
        timeToGetUp = 0.0f;
        return false;
    }
    // The countdown pauses, and isn't reset, while the body is held or something above it blocks
    // the way up.
    if (isDragging || !body->IsHaveSpaceForStandUp()) return false;
    timeToGetUp -= dt;
    if (timeToGetUp > 0) return false;
    // 1. Thrown out of reach.
    const Transform* root = body->TransformRagdoll();
    // The distance is measured from the hips, because the bot's root stays behind when the ragdoll
    // flies off.
    if (const PlayerController* hero = playerController.Get(); hero && root &&
        (root->position() - hero->transform().position()).magnitude() > DeactivationDistance) {
        DieAndRemove();
        return true;
    }
    // 2. Still sliding: wait again.
    if (body->GetVelocity() > GetUpMaxRagdollSpeed) {
        // The whole waiting time starts again, so the speed is looked at once per countdown and
        // not in every frame.
        timeToGetUp = gettingUpTime;
        return true;
    }
    // 3-6. Stand up where the ground can be walked to, else die.
    if (NavMeshAgent* agent = navAgent.Get()) agent->SetEnabled(true);
    if (IsDead()) {
        DieAndRemove();
        return false;
    }
    if (!IsGroundCheckForRagdoll()) {
        DieAndRemove();
        return false;
    }
    // The model is inactive until this call, so the get-up animation has to follow it.
    SetRagdollActive(false, false);
    PatrolBanStatusActivate();
    if (BotAnimatorController* driver = botAnimatorController.Get()) driver->PlayGetUpAnimation();
    if (IQuestsManager* quests = questsManager.Get()) quests->OnBotGetUp(this);
    // Clearing needHelp makes the thanks happen once; later falls of the same bot skip it.
    if (isHelpBegging && needHelp) {
        needHelp = false;
        if (BotAnimatorController* driver = botAnimatorController.Get()) driver->VictoryAnimation();
        ShowDialog(false, "");
    }
    return false;
}

}  // namespace sky
