#pragma once
// Plus and minus buttons of a slider: one step of 0.1 while the value is
// inside the range; the slider keeps the result within it.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class Slider;

class ChangeSliderValueClick : public MonoBehaviour {
public:
    static constexpr float Step = 0.1f;

    static void Describe(TypeBuilder<ChangeSliderValueClick>& t);

    Ref<Slider> slider;

    void IncreaseSliderValue();
    void DecreasSliderValue();
};

}  // namespace sky
