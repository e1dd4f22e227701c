/*
 * Polls engine axes on each update and passes the values to the hub as input events. The
 * constructor gives each type a last value of 0 and its axis name. OnUpdate then limits each
 * polled value, blends the look axes with their last value, raises the result and stores it for
 * the next frame.
 */
#include "framework/PCInputsModule.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/math/Mathf.h"

namespace sky {

PCInputsModule::PCInputsModule(IInputManager& inputManager) : inputManager(&inputManager) {
    for (InputType t : InputEnumUtils::AllInputsTypes) {
        lastValues[t] = 0.0f;
        inputNames[t] = std::string(EnumName(t));
    }
}

const std::vector<InputType>& PCInputsModule::AxisInputs() {
    static const std::vector<InputType> types = {InputType::Horizontal, InputType::Vertical};
    return types;
}

const std::string& PCInputsModule::AxisName(InputType type) const {
    static const std::string none;
    auto it = inputNames.find(type);
    return it == inputNames.end() ? none : it->second;
}

float PCInputsModule::LastValue(InputType type) const {
    auto it = lastValues.find(type);
    return it == lastValues.end() ? 0.0f : it->second;
}

void PCInputsModule::ToggleIgnoreInput(InputType inputType, bool isIgnore) { ignoredInputs[inputType] = isIgnore; }

void PCInputsModule::OnUpdate() {
    const auto& smoothed = AxisInputs();
    for (InputType type : InputEnumUtils::AllInputsTypes) {
        if (type == InputType::None || ignoredInputs.contains(type)) continue;
        float value = Input::GetAxis(inputNames[type]);
        // NaN and infinity become 0; a NaN let into the smoothing would stay in the last value for
        // good.
        value = std::isfinite(value) ? Mathf::Clamp(value, -1.0f, 1.0f) : 0.0f;
        if (std::find(smoothed.begin(), smoothed.end(), type) != smoothed.end()) {
            const float last = lastValues[type];
            // An axis held at 1 from rest gives 0.1, 0.19, then 0.271 on successive frames.
            value = last + (value - last) * kSmoothing;
        }
        // The hub may be gone while a subscriber tears the scene down.
        if (IInputManager* hub = inputManager.Get()) hub->RaiseInputEvent(type, value);
        // Stored after the event, so a LastValue read during it still gives the previous value.
        lastValues[type] = value;
    }
}

}  // namespace sky
