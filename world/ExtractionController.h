#pragma once
// Counts the gold coins picked up in an extraction level on the HUD. The
// count stops at one less than the number of listed coins.
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class EventSO;
class IGameUIController;
class LootObject;

class ExtractionController : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<ExtractionController>& t);

    std::vector<Ref<LootObject>> coinsPickup;
    Ref<EventSO> goldPickupEventSO;

    bool IsAllLootPickup() const { return countPickupCoins >= targetCoins; }
    int CountPickupCoins() const { return countPickupCoins; }
    int TargetCoins() const { return targetCoins; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCoinPickedUp();
    void SetCoinsText();

    Ref<IGameUIController> uiController;
    int countPickupCoins = 0;
    int targetCoins = 0;

private:
    bool warnedNoView_ = false;
};

}  // namespace sky
