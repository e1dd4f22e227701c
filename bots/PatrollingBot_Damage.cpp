// The bot's damage intake, death and frame.
#include <cmath>

#include <fmt/format.h>

#include "bots/BotAlertControl.h"
#include "bots/BotAnimatorController.h"
#include "bots/BotCanvas.h"
#include "bots/DialogCanvas.h"
#include "bots/DyingBotState.h"
#include "bots/LookForPlayerState.h"
#include "bots/PanicBotState.h"
#include "bots/PatrollingBot.h"
#include "bots/RagDoll.h"
#include "bots/TelekinesisResistCanvas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Color.h"
#include "engine/nav/NavMeshAgent.h"
#include "flow/IDropManager.h"
#include "flow/IGameController.h"
#include "flow/IQuestsManager.h"
#include "framework/PoolSystem.h"
#include "hero/DamageTrigger.h"
#include "hero/DebuffInfo.h"
#include "hero/PlayerController.h"
#include "ui/IGameUIController.h"

namespace sky {

namespace {
const Color kRefusalColor(1, 0, 0, 1);
const Color kDamageColor(1, 1, 1, 1);

std::string DamageText(float amount) { return fmt::format("-{0}", static_cast<long long>(std::ceil(amount))); }
}  // namespace

void PatrollingBot::ShowStatus(const std::string& text) const {
    if (IGameUIController* ui = gameUIController.Get()) {
        const BotCanvas* canvas = botCanvas.Get();
        ui->ShowStatusText(text, canvas ? canvas->transform().position() : transform().position(), kRefusalColor);
    }
}

void PatrollingBot::GetDamage(float amount, MagicSchool magicSchool, bool isPeriodical) {
    // 1. The hit cooldown; friends take nothing.
    if ((!isPeriodical && damageDelay > 0) || isFriendly) return;
    // 2. Dead already: a bot not yet dying dies now.
    if (currentHealth <= 0) {
        if (!InState<DyingBotState>()) Die();
        return;
    }
    // 3. The status canvas shows.
    if (BotCanvas* canvas = botCanvas.Get(); canvas && !canvas->gameObject().activeSelf() && !IsInRagdoll())
        canvas->SetActive(true);
    // 4-5. Resisted schools.
    if (HasMagicResist(magicSchool)) {
        const std::string text = "IMMUNE TO " + MagicSchoolDisplayName(magicSchool);
        if (!isStunned && !IsStalkeringPlayer()) {
            if (!isPeriodical && combatTextDelay <= 0) {
                combatTextDelay = CombatTextIntervalMin;
                ShowStatus(text);
            }
            PatrolBanStatusActivate();
            SwitchState<LookForPlayerState>();
        } else if (combatTextDelay <= 0) {
            combatTextDelay = CombatTextIntervalMin;
            ShowStatus(text);
        }
        return;
    }
    // 6. The hero's level in the school (none counts as 1).
    const IGameController* game = gameController.Get();
    const int heroLevel = game ? game->GetMagicLevel(magicSchool) : 1;
    if (heroLevel < botLevel) {
        if (!isPeriodical && combatTextDelay <= 0) {
            combatTextDelay = CombatTextIntervalMin;
            ShowStatus(fmt::format("{0} Lvl {1} required", MagicSchoolDisplayName(magicSchool), botLevel));
        }
        return;
    }
    // 7. The damage.
    IGameUIController* ui = gameUIController.Get();
    const BotCanvas* canvas = botCanvas.Get();
    const Vector3 textAt = canvas ? canvas->transform().position() : transform().position();
    if (isPeriodical) {
        periodicalDamageCollector += amount;
        if (periodicalDamageCollector >= 1.0f) {
            if (ui) ui->ShowCombatText(DamageText(amount), textAt, kDamageColor);
            periodicalDamageCollector = 0.0f;
        }
        currentHealth -= amount;
    } else {
        if (amount > 0 && ui) ui->ShowCombatText(DamageText(amount), textAt, kDamageColor);
        currentHealth -= amount;  // a negative amount heals, without a cap
        damageDelay = MinDamagePeriod;
        if (BotAnimatorController* driver = botAnimatorController.Get()) driver->HitAnim();
    }
    // 8. The killing blow.
    if (currentHealth <= 0 && !InState<DyingBotState>()) Die();
    // 9. The state reacts; the neighbours are alerted.
    if (BaseState* state = currentState) state->GetHit(amount, isPeriodical);
    ActivateNearBots();
}

void PatrollingBot::Die() {
    // Once per life: the puddle, the destroying volume and hits may all ask.
    if (deathReported) return;
    deathReported = true;
    // A dying body is the culler's no more: switched off far from the hero it
    // would never be removed nor counted. One it had switched off (the puddle
    // or the destroying volume can reach it) comes back to run its dying
    // state; a bot hidden by a quest or parked in the pool stays off.
    const PoolSystem* pool = PoolSystem::Instance();
    if (LeaveCuller() && started && !gameObject().activeSelf() && !(pool && pool->IsParked(*this)))
        gameObject().SetActive(true);
    // 1. Canvas and alert icon.
    if (BotCanvas* canvas = botCanvas.Get()) {
        if (BotAlertControl* alert = canvas->AlertControl()) alert->AlertObjectToggle(false);
        canvas->gameObject().SetActive(false);
    }
    // 2. Loot.
    if (IDropManager* drops = dropManager.Get()) drops->SpawnLootOnPoint(dropInfo.Get(), transform().position(), 0);
    // 3. Its weapons stop hurting.
    std::vector<DamageTrigger*> triggers;
    GetComponentsInChildren(triggers, true);
    for (DamageTrigger* trigger : triggers) trigger->SetEnabled(false);
    // 4. The hero and the quests.
    if (PlayerController* hero = playerController.Get()) {
        hero->SetBotCombatState(this, false);
        hero->OnEnemyKilled(this);
    }
    if (IQuestsManager* quests = questsManager.Get()) quests->OnEnemyKilled(this);
    // 5. The body falls, or burns to its skeleton.
    if (isRobot || !IsFiredNow())
        SetRagdollActive(true, false);
    else
        ActivateRagdollSkeleton();
    // 6. Outline and debuffs.
    HideTelekinesisOutline();
    ClearAllDebuffs();
    // 7. Dying: removed DyingTime seconds later.
    SwitchState<DyingBotState>();
    if (InState<DyingBotState>()) currentState->Die();
}

void PatrollingBot::DieAndRemove() {
    if (InState<DyingBotState>()) return;  // its dying state removes it
    Die();
    DeactivateBot();
}

void PatrollingBot::Update() {
    const float dt = Time::deltaTime();
    // 1. Telekinesis resistance: recovery and the bar.
    if (telekinesisResistance > 0) {
        if (currentTelekinesisTimeRecover < telekinesisTimeRecover) {
            currentTelekinesisTimeRecover += dt;
            // Once, when the clock gets there: grabs and wear-out park it there.
            if (currentTelekinesisTimeRecover >= telekinesisTimeRecover) DisableDragging();
        }
        BotCanvas* canvas = botCanvas.Get();
        if (currentTelekinesisResistance > 0 && currentTelekinesisResistance < telekinesisResistance) {
            ActivateTelekinesisResistCanvas(true);
            if (canvas) {
                canvas->SetActive(true);
                if (TelekinesisResistCanvas* bar = canvas->GetTelekinesisResistCanvas())
                    bar->SetTelekinesisResistValues(currentTelekinesisResistance, telekinesisResistance);
            }
        } else {
            if (canvas) canvas->SetActive(currentHealth < maxHealth);
            ActivateTelekinesisResistCanvas(false);
        }
    }
    // 2. The state's step.
    if (BaseState* state = currentState) state->BotUpdate();
    if (shoving) ShoveStep(dt);
    // 3. Moving speed and the walk animation.
    if (NavMeshAgent* agent = navAgent.Get()) {
        float speed = defaultMovingSpeed;
        if (InState<LookForPlayerState>())
            speed *= LookStateMultiplierSpeed;
        else if (InState<PanicBotState>())
            speed *= PanicSpeedMultiplier;
        for (const DebuffTable::Entry& entry : activeDebuffs.entries())
            if (const DebuffInfo* d = entry.debuff.Get(); d && d->slowFactor > 0) speed /= 1.0f + d->slowFactor;
        if (agent->speed() != speed) agent->SetSpeed(speed);
        if (BotAnimatorController* driver = botAnimatorController.Get())
            driver->SetWalkAnim(agent->isActiveAndEnabled() ? agent->velocity().magnitude() : 0.0f);
    }
    // 4. Debuffs.
    ProccessDebuffs();
    // 5. Patrol ban.
    if (timerPatrolBanned > 0) {
        timerPatrolBanned -= dt;
        isPatrolBanned = timerPatrolBanned > 0;
    }
    // 6. Health bar.
    if (BotCanvas* canvas = botCanvas.Get()) canvas->SetHealthValues(currentHealth, maxHealth);
    // 7. A trapped hostage asks for help.
    if (isHelpBegging && IsInRagdoll() && !ragdoll->IsHaveSpaceForStandUp()) {
        needHelp = true;
        ShowDialog(true, helpBeggingText);
    }
    if (ragdoll) {
        // 8. Getting up from the ragdoll.
        if (GetUpStep(dt)) return;
    } else {
        // 9. A bot without a ragdoll.
        timeToGetUp -= dt;
        if (timeToGetUp < 0) {
            if (IsDead() && !InState<DyingBotState>()) {
                DieAndRemove();
                return;
            }
            if (knockedDown && !IsDead()) StandUpWithoutRagdoll();
        }
    }
    // 10. Cooldowns.
    if (combatTextDelay > 0) combatTextDelay -= dt;
    if (damageDelay > 0) damageDelay -= dt;
}

}  // namespace sky
