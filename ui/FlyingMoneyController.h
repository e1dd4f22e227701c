#pragma once
// The HUD's coin fly-in: one coin for every raise of the coins-gained
// channel, drawn beneath the rest of the canvas (its first child).
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "ui/MissionResultFlyingMoneyController.h"

namespace sky {

class EventSO;

class FlyingMoneyController : public MissionResultFlyingMoneyController {
public:
    static void Describe(TypeBuilder<FlyingMoneyController>& t);

    Ref<EventSO> moneyEvent;  // the coins-gained channel

protected:
    void Start() override;
    void OnDestroy() override;
    void PlaceOnCanvas(Transform& coin) override { coin.SetAsFirstSibling(); }

private:
    MissionResultFlyingMoneyController* Coins() { return this; }
};

}  // namespace sky
