/*
 * Registers level hint views with the injected hub and removes them on destruction; for other view
 * types Awake ends before the injection.
 */
#include "ui/BaseUIElementView.h"

#include "engine/core/GameObject.h"
#include "framework/SystemsManager.h"
#include "ui/IGameUIController.h"

namespace sky {

void BaseUIElementView::Describe(TypeBuilder<BaseUIElementView>& t) {
    t.Base<MonoBehaviour>();
    t.Field("viewType", &BaseUIElementView::viewType);
    t.Inject("gameUIController", &BaseUIElementView::gameUIController);
}

void BaseUIElementView::Awake() {
    if (viewType != UIElementName::levelHint) return;
    SystemsManager::InjectSystemsTo(this);
    IGameUIController* hub = gameUIController.Get();
    if (!hub) return;
    hub->RegisterUIElement(this);
    // Stays false when there was no hub, so OnDestroy undoes only a registration made here.
    registered_ = true;
    // Comes after registration, so the hub knows a hidden hint too.
    if (!hub->IsLevelHintsEnabled()) gameObject().SetActive(false);
}

void BaseUIElementView::OnDestroy() {
    if (!registered_) return;
    if (IGameUIController* hub = gameUIController.Get()) hub->UnregisterUIElement(this);
}

}  // namespace sky
