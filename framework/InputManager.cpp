/*
 * Routes raised values to one channel per input type and runs the active input module. Float and
 * logical raises both end in Send, which filters them before the channel calls its subscribers.
 * Modules are swapped only in Activate, which cooperates with Update so that a module can be
 * replaced from inside its own OnUpdate.
 */
#include "framework/InputManager.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/input/Application.h"
#include "engine/math/Mathf.h"
#include "framework/MobileInputs.h"
#include "framework/PCInputsModule.h"

namespace sky {

InputManager::InputManager() {
    for (InputType t : InputEnumUtils::AllInputsTypes) inputs.emplace(t, InputChannel(t));
}

InputManager::~InputManager() = default;

void InputManager::Describe(TypeBuilder<InputManager>& t) {
    t.Base<MonoBehaviour>();
    t.PostInject("SetDefaultModule", &InputManager::SetDefaultModule);
}

const InputChannel* InputManager::FindChannel(InputType type) const {
    auto it = inputs.find(type);
    return it == inputs.end() ? nullptr : &it->second;
}

void InputManager::SubscribeToInputEvent(InputType type, const InputAction& action, bool callWithLastInput) {
    if (auto it = inputs.find(type); it != inputs.end()) it->second.Subscribe(action, callWithLastInput);
}

void InputManager::UnsubscribeFromInputEvent(InputType type, const InputAction& action) {
    if (auto it = inputs.find(type); it != inputs.end()) it->second.Unsubscribe(action);
}

void InputManager::RaiseInputEvent(InputType type, float value) {
    // Only NaN has no place in the range; infinities clamp like any value beyond it.
    if (std::isnan(value)) value = 0.0f;
    // A control that raises 0.5 with a Sensitivity of 3 sends 1.5, which reaches the channel as 1.
    Send(type, Mathf::Clamp(value, -1.0f, 1.0f));
}

void InputManager::RaiseLogicalInputEvent(InputType type, bool value) { Send(type, value ? 1.0f : 0.0f); }

// Subscribers hear changes, not repeats: 0.5 sent twice in a row calls them once. A new channel
// starts at 0, so a first raise of 0 calls nobody.
void InputManager::Send(InputType type, float value) {
    auto it = inputs.find(type);
    if (it == inputs.end()) return;
    // The map gets its entries only in the constructor, so this reference stays valid while
    // callbacks subscribe or raise again.
    InputChannel& channel = it->second;
    // Within max(1e-6 of the larger magnitude, 8 x the smallest float): unchanged.
    if (Mathf::Approximately(value, channel.GetLastValue())) return;
    channel.Raise(value);
}

void InputManager::SetInputMod(InputMod mod) {
    inputMod = mod;
    switch (mod) {
        case InputMod::Mouse: Activate(std::make_unique<PCInputsModule>(*this)); break;
        case InputMod::Touch: Activate(std::make_unique<MobileInputs>()); break;
        default:
            throw std::invalid_argument("input mode " + EnumToString(mod) + " has no module (use Mouse or Touch)");
    }
}

void InputManager::SetDefaultModule() {
    if (Application::isMobilePlatform())
        Activate(std::make_unique<MobileInputs>());
    else
        Activate(std::make_unique<PCInputsModule>(*this));
}

void InputManager::Activate(std::unique_ptr<IInputModule> module) {
    // The old module may be the caller, with its OnUpdate still on the stack; destroying it here
    // would pull the object from under its running code.
    if (updating_ && inputModule) retiredModules_.push_back(std::move(inputModule));
    // Installed before OnStart, so a module that asks the hub for the active module during its
    // start finds itself.
    inputModule = std::move(module);
    inputModule->OnStart();
}

void InputManager::Update() {
    if (!inputModule) return;
    // The destructor also runs when OnUpdate throws, so the flag cannot stay set. Retired modules
    // are freed here because the call into them has ended.
    struct Guard {
        InputManager& hub;
        ~Guard() {
            hub.updating_ = false;
            hub.retiredModules_.clear();
        }
    } guard{*this};
    updating_ = true;
    inputModule->OnUpdate();
}

}  // namespace sky
