/*
 * Offers a button while the player's collider is inside the trigger and the hero faces the pickup,
 * then trades the tap for a rewarded ad. Enter and stay events open the button through ShowButton;
 * turning away, leaving or no longer being gatherable closes it. isOpenButtonInteract keeps the
 * button from being requested again on each stay event. OnTake only asks for the ad, and
 * GiveBonus, its callback, applies the bonus.
 */
#include "flow/TemporaryBonusPickup.h"

#include "engine/core/Callback.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "flow/IGameController.h"
#include "services/IAdsManager.h"
#include "ui/IGameUIController.h"

namespace sky {

void TemporaryBonusPickup::Describe(TypeBuilder<TemporaryBonusPickup>& t) {
    t.Base<LootObject>();
    t.Field("interactIcon", &TemporaryBonusPickup::interactIcon);
    t.Inject("adsManager", &TemporaryBonusPickup::adsManager);
    t.Inject("gameUIController", &TemporaryBonusPickup::gameUIController);
}

TemporaryBonusType TemporaryBonusPickup::BonusType() const {
    switch (lootType) {
        case DropType::EndlessHealth: return TemporaryBonusType::EndlessHealth;
        case DropType::EndlessMana: return TemporaryBonusType::EndlessMana;
        default: return TemporaryBonusType::MovementSpeed;
    }
}

void TemporaryBonusPickup::Start() {
    LootObject::Start();
    // Taken from the enum's name and used as the ad's name: loot of type EndlessMana gives
    // "EndlessMana", a type without its own case "MovementSpeed".
    rewardName = EnumToString(BonusType());
    isOpenButtonInteract = false;
}

void TemporaryBonusPickup::OnDisable() {
    LootObject::OnDisable();
    // The hub closed the button at the tap; a pickup taken again offers it afresh.
    isOpenButtonInteract = false;
}

// Compares the hero's forward direction with the direction to the pickup: 59 degrees off passes,
// exactly 60 does not. Without a known hero the answer is no.
bool TemporaryBonusPickup::PlayerLooksAtMe() const {
    const Transform* hero = transformPlayer.Get();
    if (!hero) return false;
    // Vector3::Angle counts vectors too short to give a direction as 0 degrees.
    return Vector3::Angle(transform().position() - hero->position(), hero->forward()) < LookAngle;
}

void TemporaryBonusPickup::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag(PlayerTag) || !canBeGathered || isGathering) return;
    if (!transformPlayer) transformPlayer = Ref<Transform>(&other.transform());
    if (PlayerLooksAtMe() && !isOpenButtonInteract) ShowButton();
}

void TemporaryBonusPickup::OnTriggerStay(Collider& other) {
    if (!other.CompareTag(PlayerTag)) return;
    if (canBeGathered && !isGathering) {
        // Filled here as well, since an enter event that came while the pickup could not be
        // gathered returned before storing the hero.
        if (!transformPlayer) transformPlayer = Ref<Transform>(&other.transform());
        if (PlayerLooksAtMe()) {
            if (!isOpenButtonInteract) ShowButton();
            return;
        }
    }
    HideButton();
}

void TemporaryBonusPickup::OnTriggerExit(Collider& other) {
    if (other.CompareTag(PlayerTag) && isOpenButtonInteract) HideButton();
}

void TemporaryBonusPickup::ShowButton() {
    isOpenButtonInteract = true;
    if (gameUIController)
        gameUIController->ShowInteractButton(Callback<>::Bind(this, &TemporaryBonusPickup::OnTake), TakeTitle,
                                             interactIcon, true);
}

void TemporaryBonusPickup::HideButton() {
    if (gameUIController) gameUIController->HideInteractButton();
    isOpenButtonInteract = false;
}

void TemporaryBonusPickup::OnTake() {
    // No dismiss action: an ad that is not shown or pays nothing loses the bonus.
    if (adsManager) adsManager->RequestRewardedAd(Callback<>::Bind(this, &TemporaryBonusPickup::GiveBonus), rewardName, {});
    // Parking does not wait for the ad, so GiveBonus has to work on a pickup already returned to
    // the pool.
    ReturnToPool();
}

void TemporaryBonusPickup::GiveBonus() {
    if (gameController) gameController->ApplyTemporaryBonus(BonusType());
    canBeGathered = false;
}

}  // namespace sky
