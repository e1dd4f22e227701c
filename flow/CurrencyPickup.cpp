/*
 * Asks the UI for an arrow on each frame and waits for a trigger contact, which pays the amount
 * and hands the object back to its pool. The services arrive in Start; until then both paths skip
 * the calls that need them.
 */
#include "flow/CurrencyPickup.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "flow/IGameController.h"
#include "flow/LootObject.h"
#include "framework/PoolSystem.h"
#include "framework/SystemsManager.h"
#include "sdk/haptics/Haptics.h"
#include "ui/IGameUIController.h"

namespace sky {

void CurrencyPickup::Describe(TypeBuilder<CurrencyPickup>& t) {
    t.Base<MonoBehaviour>();
    t.Field("currencyAmount", &CurrencyPickup::currencyAmount).NonNegative();
    t.Inject("gameController", &CurrencyPickup::gameController);
    t.Inject("uiController", &CurrencyPickup::uiController);
}

std::string CurrencyPickup::GetName() const { return gameObject().name(); }

void CurrencyPickup::SetName(const std::string& name) { gameObject().SetName(name); }

void CurrencyPickup::Start() { SystemsManager::InjectSystemsTo(this); }

void CurrencyPickup::Update() {
    // The hub keeps one arrow per target and answers the repeats with none.
    if (uiController) uiController->TryCreateArrowPointer(&transform(), ArrowPointerType::Info);
}

void CurrencyPickup::OnTriggerEnter(Collider& other) {
    // Other colliders that enter the trigger leave the pickup in place, unpaid.
    if (!other.CompareTag(LootObject::PlayerTag)) return;
    Haptics::LightImpact();
    if (gameController) gameController->AddSoftCurrency(currencyAmount);
    // Runs even without a game controller, in which case the pickup goes and nothing is paid.
    PoolSystem::ReturnToPool(this);
}

}  // namespace sky
