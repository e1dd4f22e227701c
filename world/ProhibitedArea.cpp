/*
 * Punishes the hero's entry into a trigger volume with optional damage and a red warning text.
 * Start clears a cooldown, an entry sets it and Update counts it down.
 */
#include "world/ProhibitedArea.h"

#include "engine/core/Time.h"
#include "framework/SystemsManager.h"
#include "ui/IGameUIController.h"
#include "world/HeroCollider.h"

namespace sky {

void ProhibitedArea::Describe(TypeBuilder<ProhibitedArea>& t) {
    t.Base<MonoBehaviour>();
    t.Field("warningText", &ProhibitedArea::warningText);
    t.Field("areaDamage", &ProhibitedArea::areaDamage).AtLeast(0.0f);
    t.Field("areaDamageType", &ProhibitedArea::areaDamageType);
    t.Inject("gameUIController", &ProhibitedArea::gameUIController);
}

void ProhibitedArea::Start() {
    SystemsManager::InjectSystemsTo(this);
    warningTextCooldown = 0.0f;
}

void ProhibitedArea::Update() {
    // The value may end slightly below zero, which is harmless because it is only tested for being
    // above zero.
    if (warningTextCooldown > 0.0f) warningTextCooldown -= Time::deltaTime();
}

void ProhibitedArea::OnTriggerEnter(Collider& other) {
    PlayerController* hero = HeroOf(other);
    // The cooldown gates damage and warning together. An entry during it is dropped, not delayed:
    // after one at 10 s, another at 12 s does nothing.
    if (!hero || warningTextCooldown > 0.0f) return;
    if (areaDamage > 0.0f) hero->GetDamage(areaDamage, areaDamageType, false);
    if (!gameUIController && SystemsManager::IsInitialized()) SystemsManager::InjectSystemsTo(this);
    if (IGameUIController* ui = gameUIController.Get())
        ui->ShowStatusText(warningText, transform().position(), Color(1.0f, 0.0f, 0.0f, 1.0f));
    warningTextCooldown = MinDelayBetweenAnnouncements;
}

}  // namespace sky
