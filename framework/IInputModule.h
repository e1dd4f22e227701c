#pragma once
// An input module: the source that feeds the hub's channels. The hub runs
// exactly one, calling OnUpdate once per frame.
#include "framework/InputMod.h"
#include "framework/InputType.h"

namespace sky {

class IInputModule {
public:
    virtual ~IInputModule() = default;

    // The module becomes the hub's active one.
    virtual void OnStart() = 0;
    // Once per frame, from the hub's Update.
    virtual void OnUpdate() = 0;
    // Keeps a per-type record; the desktop module skips every type that has
    // one, whatever the flag says. Nothing in the game calls it.
    virtual void ToggleIgnoreInput(InputType inputType, bool isProcessing) = 0;
    // Mouse for the desktop module, Touch for the mobile one. The on-screen
    // controls test this, not the hub's stored mode.
    virtual InputMod GetMode() const = 0;
};

}  // namespace sky
