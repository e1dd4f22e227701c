#pragma once
// The only place that sets a bot's animator parameters. "Reset" operations
// first clear the attack state, switch the animator back on, clear the
// "Hit" trigger and set "Idle", "Attack", "PanicIdle" and "PanicRun" false;
// the others change only what they name.
#include "engine/anim/AnimHash.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class Animator;

class BotAnimatorController : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<BotAnimatorController>& t);

    // The animator vocabulary: parameters, the attack state's name and the
    // tag of the get-up states.
    static constexpr const char* Moving = "Moving";        // float: movement speed
    static constexpr const char* Idle = "Idle";            // bool
    static constexpr const char* PanicIdle = "PanicIdle";  // bool
    static constexpr const char* PanicRun = "PanicRun";    // bool
    static constexpr const char* Attack = "Attack";        // bool; also the attack state
    static constexpr const char* Hit = "Hit";              // trigger
    static constexpr const char* Fall = "Fall";            // trigger
    static constexpr const char* GetUp = "GetUp";          // trigger
    static constexpr const char* Victory = "Victory";      // trigger
    static constexpr const char* Death = "Death";          // trigger
    static constexpr const char* StandUpTag = "StandUpTag";

    Ref<Animator> animator;  // the model's animator (authored)

    bool IsAttackState() const { return isAttackState; }

    virtual void SetWalkAnim(float value);
    virtual void AttackAnim(bool toogle);
    virtual void ResetAnimator();
    virtual void IdleAnim();
    virtual void PanicIdleAnim(bool toggle);
    virtual void PanicRunAnim(bool toggle);
    virtual void DieAnim();
    virtual void PlayFallAnimation();
    virtual void PlayGetUpAnimation();
    virtual void VictoryAnimation();
    virtual void HitAnim();
    virtual void DisableAnimator();
    virtual void FrozenAnim();
    // The current state of layer 0 carries StandUpTag.
    virtual bool IsPlayedGetUpAnimNow() const;
    // The current state of layer 0 is named "Attack".
    virtual bool IsAttackAnimPlayingNow() const;

protected:
    bool isAttackState = false;

private:
    // Resets, then fires the trigger.
    void ResetAndTrigger(int trigger);
};

}  // namespace sky
