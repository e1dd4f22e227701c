#pragma once
// A currency counter of the HUD (tagged coins or gems): the amount label
// with its pop, and the currency icon.
#include <string>

#include "engine/core/Ref.h"
#include "ui/BaseUIElementView.h"

namespace sky {

class Image;
class LabelScaler;

class CurrencyUIElement : public BaseUIElementView {
public:
    static void Describe(TypeBuilder<CurrencyUIElement>& t);

    Ref<LabelScaler> currencyLabel;
    Ref<Image> icon;

    // The label's text, with its pop.
    void SetLabelText(const std::string& text);
    // Label and icon shown or hidden.
    void SetVisualState(bool state);
};

}  // namespace sky
