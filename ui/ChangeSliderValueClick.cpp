/*
 * Moves a slider one fixed step per call, through two methods registered by name.
 */
#include "ui/ChangeSliderValueClick.h"

#include "engine/ui/Slider.h"

namespace sky {

void ChangeSliderValueClick::Describe(TypeBuilder<ChangeSliderValueClick>& t) {
    t.Base<MonoBehaviour>();
    t.Field("slider", &ChangeSliderValueClick::slider).NotEmpty();
    t.Method("IncreaseSliderValue", &ChangeSliderValueClick::IncreaseSliderValue);
    // Bindings by name have to use this exact spelling.
    t.Method("DecreasSliderValue", &ChangeSliderValueClick::DecreasSliderValue);
}

void ChangeSliderValueClick::IncreaseSliderValue() {
    // Only the value before the step is tested: 0.95 with a maximum of 1 requests 1.05.
    if (Slider* s = slider.Get(); s && s->value() < s->maxValue()) s->SetValue(s->value() + Step);
}

void ChangeSliderValueClick::DecreasSliderValue() {
    if (Slider* s = slider.Get(); s && s->value() > s->minValue()) s->SetValue(s->value() - Step);
}

}  // namespace sky
