#pragma once
// Desktop input module: each frame polls one named engine axis per input
// type (the axis is named like the type's member, see assets/input/axes.json)
// and raises it on the hub. The look axes (AxisInputs) are smoothed: each
// frame closes a tenth of the gap to the polled value (per frame, not per
// second).
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "framework/IInputManager.h"
#include "framework/IInputModule.h"

namespace sky {

class PCInputsModule : public IInputModule {
public:
    static constexpr float kSmoothing = 0.1f;

    explicit PCInputsModule(IInputManager& inputManager);

    // The smoothed types: Horizontal and Vertical.
    static const std::vector<InputType>& AxisInputs();

    void OnStart() override {}
    void OnUpdate() override;
    void ToggleIgnoreInput(InputType inputType, bool isIgnore) override;
    InputMod GetMode() const override { return InputMod::Mouse; }

    // The engine axis polled for a type (its member name).
    const std::string& AxisName(InputType type) const;
    // The last value sent for a type (0 before the first poll).
    float LastValue(InputType type) const;

private:
    using TypeHash = InputTypeComparer;
    std::unordered_map<InputType, float, TypeHash, TypeHash> lastValues;
    std::unordered_map<InputType, std::string, TypeHash, TypeHash> inputNames;
    std::unordered_map<InputType, bool, TypeHash, TypeHash> ignoredInputs;
    Ref<IInputManager> inputManager;
};

}  // namespace sky
