/*
 * Offers one action, OpenScreen, through both a button and a tappable figure. Start injects the UI
 * controller and finds the figure, OnTriggerEnter hands the same callback to both, and
 * OnTriggerExit withdraws it from both. The title, the screen and the field holding the figure
 * come from the derived class.
 */
#include "world/InteractiveSpotTrigger.h"

#include "engine/core/Callback.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiFieldCodecs.h"
#include "framework/SystemsManager.h"
#include "ui/IGameUIController.h"
#include "world/HeroCollider.h"
#include "world/TapInteractive3dObject.h"

namespace sky {

void InteractiveSpotTrigger::Describe(TypeBuilder<InteractiveSpotTrigger>& t) {
    t.Base<MonoBehaviour>();
    t.Field("interactIcon", &InteractiveSpotTrigger::interactIcon);
    t.Inject("gameUIController", &InteractiveSpotTrigger::gameUIController);
}

void InteractiveSpotTrigger::Start() {
    SystemsManager::InjectSystemsTo(this);
    // TapObject returns a reference, so this assignment fills the derived class's own field.
    TapObject() = Ref<TapInteractive3dObject>(GetComponentInChildren<TapInteractive3dObject>());
}

void InteractiveSpotTrigger::OnTriggerEnter(Collider& other) {
    if (!HeroOf(other)) return;
    // Tries the injection again if the one in Start left the controller empty, provided the
    // systems are up by now.
    if (!gameUIController && SystemsManager::IsInitialized()) SystemsManager::InjectSystemsTo(this);
    const Callback<> open = Callback<>::Bound(this, 0, [this] { OpenScreen(); });
    if (IGameUIController* ui = gameUIController.Get()) ui->ShowInteractButton(open, Title(), interactIcon, false);
    if (TapInteractive3dObject* tap = TapObject().Get()) tap->AssignCallback(open);
}

void InteractiveSpotTrigger::OnTriggerExit(Collider& other) {
    if (!HeroOf(other)) return;
    if (IGameUIController* ui = gameUIController.Get()) ui->HideInteractButton();
    if (TapInteractive3dObject* tap = TapObject().Get()) tap->ResetCallback();
}

}  // namespace sky
