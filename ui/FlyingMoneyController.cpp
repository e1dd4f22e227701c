/*
 * Ties the inherited OnMoneyEarned handler to an event channel for the object's lifetime: Start
 * subscribes it, and OnDestroy removes it with the same receiver and method.
 */
#include "ui/FlyingMoneyController.h"

#include "framework/EventSO.h"

namespace sky {

void FlyingMoneyController::Describe(TypeBuilder<FlyingMoneyController>& t) {
    t.Base<MissionResultFlyingMoneyController>();
    t.Field("moneyEvent", &FlyingMoneyController::moneyEvent).NotEmpty();
}

void FlyingMoneyController::Start() {
    if (EventSO* channel = moneyEvent.Get()) channel->Subscribe(Coins(), &MissionResultFlyingMoneyController::OnMoneyEarned);
}

void FlyingMoneyController::OnDestroy() {
    if (EventSO* channel = moneyEvent.Get()) channel->Unsubscribe(Coins(), &MissionResultFlyingMoneyController::OnMoneyEarned);
}

}  // namespace sky
