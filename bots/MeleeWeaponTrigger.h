#pragma once
// The trigger volume on an enemy's fist or melee weapon: while its bot's
// attack animation runs it hurts a hittable that enters it, at most once
// every CooldownBetweenPunches seconds of real time (so also while the game
// is paused or slowed). The hit counts as periodic damage scaled by the
// bot's power; staying in the volume does nothing.
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "hero/DamageTrigger.h"

namespace sky {

class BotAnimatorController;
class PatrollingBot;

class MeleeWeaponTrigger : public DamageTrigger {
public:
    static void Describe(TypeBuilder<MeleeWeaponTrigger>& t);

    static constexpr float CooldownBetweenPunches = 0.75f;  // s of real time

    float KickTimeSave() const { return kickTimeSave; }

    // Public: contacts reach only components that override these hooks.
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;

protected:
    // Services filled; the bot and its animation driver found among the parents.
    void Start() override;

    Ref<BotAnimatorController> botAnimatorController;
    Ref<PatrollingBot> patrollingBot;
    float kickTimeSave = 0.0f;  // real time of the last hit
};

}  // namespace sky
