#pragma once
// A rig's alternative fire: when ready, a shot of the rig's weapon runs the
// alternative action instead of the damage triggers (the brute punch lifts
// a body and hurls it). The base only drives the animator's
// "AlternativeFire" flag and is never ready.
#include "engine/anim/Animator.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class PlayerController;

class AlternativeWeaponHelper : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<AlternativeWeaponHelper>& t);

    static constexpr int AlternativeFireHash = Animator::StringToHash("AlternativeFire");

    Ref<Animator> animator;

    // "AlternativeFire" true.
    virtual void ActivateAlternativeAction();
    // "AlternativeFire" false.
    virtual void DeactivateAlternativeAction();
    virtual bool IsAlternativeFireReady() const { return false; }

    PlayerController* GetPlayer() const { return player.Get(); }

protected:
    // The hero among the parents, found when the rig first wakes, so a cast
    // in the frame the rig is equipped already sees it.
    void Awake() override;

    Ref<PlayerController> player;
};

}  // namespace sky
