/*
 * Sends hits down the base path until activation and adds matching ones to the charge afterwards,
 * while SetTargeted, Update and Die steer the skill hint through ShowHint.
 */
#include "world/GeneratorDamageActivator.h"

#include "bots/BarsController.h"
#include "bots/BotCanvas.h"
#include "engine/core/GameObject.h"
#include "ui/IGameUIController.h"

namespace sky {

void GeneratorDamageActivator::GetDamage(float damage, MagicSchool magicSchool, bool isPeriodical) {
    if (!wasActivated || magicSchool != neededMagic) {
        DamageActivator::GetDamage(damage, magicSchool, isPeriodical);
        return;
    }
    // With 95 of 100 charged, a hit of 20 makes 115, and the canvas gets that value unclamped.
    currDurability += damage;
    if (BotCanvas* canvas = activatorCanvas.Get()) canvas->SetHealthValues(currDurability, scaledDurability);
    if (GameObject* indicator = activationIndicator.Get(); indicator && !indicator->activeSelf())
        indicator->SetActive(true);
}

void GeneratorDamageActivator::ShowHint(bool value) {
    // Only changes reach the UI, so Update can call this each frame.
    if (value == hintShown) return;
    hintShown = value;
    if (IGameUIController* ui = gameUIController.Get()) ui->ShowSkillButtonHint(MagicSchool::Electricity, value);
}

void GeneratorDamageActivator::SetTargeted(bool value) {
    DamageActivator::SetTargeted(value);
    targeted = value;
    ShowHint(targeted && !wasActivated);
}

void GeneratorDamageActivator::Update() {
    DamageActivator::Update();
    ShowHint(targeted && !wasActivated);
}

void GeneratorDamageActivator::Die() {
    DamageActivator::Die();
    // targeted stays set, so the next Update asks for the hint again if wasActivated is false.
    ShowHint(false);
}

}  // namespace sky
