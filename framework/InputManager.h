#pragma once
// The input hub: a bean that owns one channel per InputType (made at
// construction, so subscribing works before the hub is injected), accepts
// raised values, and runs one input module per frame. The module is chosen
// at post-injection (mobile on a phone, else desktop) and changes only
// through SetInputMod; channels, subscribers and last values stay.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"
#include "framework/IInputManager.h"
#include "framework/InputChannel.h"

namespace sky {

class InputManager : public MonoBehaviour, public IInputManager {
public:
    InputManager();
    ~InputManager() override;

    static void Describe(TypeBuilder<InputManager>& t);

    void SubscribeToInputEvent(InputType type, const InputAction& action, bool callWithLastInput) override;
    void UnsubscribeFromInputEvent(InputType type, const InputAction& action) override;
    // NaN counts as 0; infinities clamp to 1 and -1.
    void RaiseInputEvent(InputType type, float value) override;
    void RaiseLogicalInputEvent(InputType type, bool value) override;
    void SetInputMod(InputMod mod) override;
    IInputModule* GetInputModule() const override { return inputModule.get(); }
    InputMod GetInputMod() const override { return inputMod; }

    using IInputManager::SubscribeToInputEvent;
    using IInputManager::UnsubscribeFromInputEvent;

    // The channel of a type, or null for a value without a channel.
    const InputChannel* FindChannel(InputType type) const;

protected:
    void Update() override;

private:
    // Post-injection: the mobile module on a phone, else a desktop module
    // bound to this hub. The stored mode is left as it is.
    void SetDefaultModule();
    void Activate(std::unique_ptr<IInputModule> module);
    void Send(InputType type, float value);

    std::unordered_map<InputType, InputChannel, InputTypeComparer, InputTypeComparer> inputs;
    std::unique_ptr<IInputModule> inputModule;
    InputMod inputMod = InputMod::None;
    // Modules replaced while the active one runs its OnUpdate live until it returns.
    std::vector<std::unique_ptr<IInputModule>> retiredModules_;
    bool updating_ = false;
};

}  // namespace sky
