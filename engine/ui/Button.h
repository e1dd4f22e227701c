#pragma once
// Button: onClick runs when a left click lands on it while interactable.
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace sky {

class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
    // Clicks the button from code (when active and interactable).
    void Press();

    static void Describe(TypeBuilder<Button>& t);
};

}  // namespace sky
