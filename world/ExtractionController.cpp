/*
 * Counts raises of the gold pickup event between OnEnable and OnDisable and writes the number to
 * the HUD. The target comes from the length of coinsPickup alone; the entries are not looked at.
 * SetCoinsText looks the view up on each call, so counting goes on without one.
 */
#include "world/ExtractionController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "flow/LootObject.h"
#include "framework/EventSO.h"
#include "framework/SystemsManager.h"
#include "ui/ExtractionModeView.h"
#include "ui/IGameUIController.h"

namespace sky {

void ExtractionController::Describe(TypeBuilder<ExtractionController>& t) {
    t.Base<MonoBehaviour>();
    t.Field("coinsPickup", &ExtractionController::coinsPickup);
    t.Field("goldPickupEventSO", &ExtractionController::goldPickupEventSO);
    t.Inject("uiController", &ExtractionController::uiController);
}

void ExtractionController::Awake() { SystemsManager::InjectSystemsTo(this); }

void ExtractionController::OnEnable() {
    if (EventSO* channel = goldPickupEventSO.Get()) channel->Subscribe(this, &ExtractionController::OnCoinPickedUp);
    // A second chance after Awake: without the controller the view is neither shown nor written
    // to.
    if (!uiController && SystemsManager::IsInitialized()) SystemsManager::InjectSystemsTo(this);
    if (IGameUIController* ui = uiController.Get()) ui->ShowExtractionView(true);
    countPickupCoins = 0;
    // The cast comes before the subtraction, so an empty list gives -1 and not a huge unsigned
    // value. Five coins give 4.
    targetCoins = static_cast<int>(coinsPickup.size()) - 1;
    SetCoinsText();
}

void ExtractionController::OnDisable() {
    // Ends the subscription made in OnEnable, so pickups while disabled are not counted.
    if (EventSO* channel = goldPickupEventSO.Get()) channel->Unsubscribe(this, &ExtractionController::OnCoinPickedUp);
    if (IGameUIController* ui = uiController.Get()) ui->ShowExtractionView(false);
}

void ExtractionController::OnCoinPickedUp() {
    if (countPickupCoins >= targetCoins) return;
    ++countPickupCoins;
    SetCoinsText();
}

void ExtractionController::SetCoinsText() {
    IGameUIController* ui = uiController.Get();
    ExtractionModeView* view = ui ? ui->GetExtractionModeView().Get() : nullptr;
    if (view) {
        view->UpdateCountCoins(std::to_string(countPickupCoins));
    } else if (!warnedNoView_) {
        warnedNoView_ = true;
        Log::Warning("{}: no extraction view on the HUD; the coins are counted without a text", gameObject().name());
    }
}

}  // namespace sky
