/*
 * Passes text and visibility on to the label and the icon, skipping whichever is not set.
 */
#include "ui/CurrencyUIElement.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "ui/LabelScaler.h"

namespace sky {

void CurrencyUIElement::Describe(TypeBuilder<CurrencyUIElement>& t) {
    // Brings in viewType, by which the counter is tagged as a HUD view.
    t.Base<BaseUIElementView>();
    t.Field("currencyLabel", &CurrencyUIElement::currencyLabel);
    t.Field("icon", &CurrencyUIElement::icon);
}

void CurrencyUIElement::SetLabelText(const std::string& text) {
    if (LabelScaler* label = currencyLabel.Get()) label->SetLabelText(text);
}

void CurrencyUIElement::SetVisualState(bool state) {
    // Acts on the objects holding label and icon, not on this element's own object.
    if (LabelScaler* label = currencyLabel.Get()) label->gameObject().SetActive(state);
    if (Image* image = icon.Get()) image->gameObject().SetActive(state);
}

}  // namespace sky
