#pragma once
// Phone input module: does nothing itself, because on a phone the
// on-screen controls raise the hub's channels.
#include "framework/IInputModule.h"

namespace sky {

class MobileInputs : public IInputModule {
public:
    void OnStart() override {}
    void OnUpdate() override {}
    void ToggleIgnoreInput(InputType, bool) override {}
    InputMod GetMode() const override { return InputMod::Touch; }
};

}  // namespace sky
