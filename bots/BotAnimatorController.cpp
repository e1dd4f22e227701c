/*
 * Translates a bot's actions into parameters of its animator. Lasting poses are bools, of which a
 * reset clears the old ones before a new one is set; one-off actions are triggers. isAttackState
 * remembers the last attack request, while the two queries at the end ask the animator what it is
 * really playing. Without an animator the calls set no parameter and the queries answer false.
 */
#include "bots/BotAnimatorController.h"

#include "engine/anim/Animator.h"

namespace sky {

namespace {
constexpr int kMoving = AnimHash(BotAnimatorController::Moving);
constexpr int kIdle = AnimHash(BotAnimatorController::Idle);
constexpr int kPanicIdle = AnimHash(BotAnimatorController::PanicIdle);
constexpr int kPanicRun = AnimHash(BotAnimatorController::PanicRun);
constexpr int kAttack = AnimHash(BotAnimatorController::Attack);
constexpr int kHit = AnimHash(BotAnimatorController::Hit);
constexpr int kFall = AnimHash(BotAnimatorController::Fall);
constexpr int kGetUp = AnimHash(BotAnimatorController::GetUp);
constexpr int kVictory = AnimHash(BotAnimatorController::Victory);
constexpr int kDeath = AnimHash(BotAnimatorController::Death);
}  // namespace

void BotAnimatorController::Describe(TypeBuilder<BotAnimatorController>& t) {
    t.Base<MonoBehaviour>();
    t.Field("animator", &BotAnimatorController::animator).NotEmpty();
}

void BotAnimatorController::SetWalkAnim(float value) {
    if (Animator* a = animator.Get()) a->SetFloat(kMoving, value);
}

void BotAnimatorController::AttackAnim(bool toogle) {
    if (Animator* a = animator.Get()) a->SetBool(kAttack, toogle);
    isAttackState = toogle;
}

// The flag is cleared before the null check, so it is right even without an animator. The "Moving"
// value is left as it was.
void BotAnimatorController::ResetAnimator() {
    isAttackState = false;
    Animator* a = animator.Get();
    if (!a) return;
    // Undoes DisableAnimator and FrozenAnim, so any pose that starts with a reset also brings a
    // switched-off animator back.
    a->SetEnabled(true);
    a->ResetTrigger(kHit);
    a->SetBool(kIdle, false);
    a->SetBool(kAttack, false);
    a->SetBool(kPanicIdle, false);
    a->SetBool(kPanicRun, false);
}

void BotAnimatorController::ResetAndTrigger(int trigger) {
    ResetAnimator();
    if (Animator* a = animator.Get()) a->SetTrigger(trigger);
}

void BotAnimatorController::IdleAnim() {
    ResetAnimator();
    if (Animator* a = animator.Get()) a->SetBool(kIdle, true);
}

// Passing false amounts to a plain reset, which also ends an idle or attack pose.
void BotAnimatorController::PanicIdleAnim(bool toggle) {
    ResetAnimator();
    if (Animator* a = animator.Get()) a->SetBool(kPanicIdle, toggle);
}

void BotAnimatorController::PanicRunAnim(bool toggle) {
    ResetAnimator();
    if (Animator* a = animator.Get()) a->SetBool(kPanicRun, toggle);
}

void BotAnimatorController::DieAnim() { ResetAndTrigger(kDeath); }
void BotAnimatorController::PlayFallAnimation() { ResetAndTrigger(kFall); }
void BotAnimatorController::PlayGetUpAnimation() { ResetAndTrigger(kGetUp); }
void BotAnimatorController::VictoryAnimation() { ResetAndTrigger(kVictory); }

// No reset here: a hit leaves the attack flag and the current pose bools standing.
void BotAnimatorController::HitAnim() {
    if (Animator* a = animator.Get()) a->SetTrigger(kHit);
}

void BotAnimatorController::DisableAnimator() {
    if (Animator* a = animator.Get()) a->SetEnabled(false);
}

void BotAnimatorController::FrozenAnim() { DisableAnimator(); }

bool BotAnimatorController::IsPlayedGetUpAnimNow() const {
    const Animator* a = animator.Get();
    return a && a->layerCount() > 0 && a->GetCurrentAnimatorStateInfo(0).IsTag(StandUpTag);
}

// Can differ from IsAttackState, since the graph may enter or leave the state later than the
// request.
bool BotAnimatorController::IsAttackAnimPlayingNow() const {
    const Animator* a = animator.Get();
    return a && a->layerCount() > 0 && a->GetCurrentAnimatorStateInfo(0).IsName(Attack);
}

}  // namespace sky
