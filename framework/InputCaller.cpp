/*
 * Decides whether a control's value leaves it: both RaiseInput overloads ask IsMuted first, then
 * hand the value to the hub, and the hub is looked up again on each raise.
 */
#include "framework/InputCaller.h"

#include "framework/SystemsManager.h"

namespace sky {

void InputCaller::Describe(TypeBuilder<InputCaller>& t) {
    t.Base<MonoBehaviour>();
    t.Field("Sensitivity", &InputCaller::Sensitivity);
    t.Inject("InputManager", &InputCaller::inputManager);
}

void InputCaller::Awake() { SystemsManager::InjectSystemsTo(this); }

void InputCaller::OnDisable() { ResetToDefaultState(); }

bool InputCaller::IsMuted() const {
    IInputManager* hub = inputManager.Get();
    if (!hub) return true;
    const IInputModule* module = hub->GetInputModule();
    if (!module) return true;
    // DisableIfMouseControll is consulted only in Mouse mode; in another mode the control is live.
    return module->GetMode() == InputMod::Mouse && DisableIfMouseControll();
}

void InputCaller::RaiseInput(InputType type, float value) {
    // This test also proves the hub exists, so the dereference below needs no check of its own.
    if (IsMuted()) return;
    inputManager->RaiseInputEvent(type, Sensitivity * value);
}

void InputCaller::RaiseInput(InputType type, bool value) {
    if (IsMuted()) return;
    inputManager->RaiseLogicalInputEvent(type, value);
}

}  // namespace sky
