/*
 * Turns presses and releases of an on-screen button into values on its input channel; pointer up
 * and reset share Release.
 */
#include "framework/InputButton.h"

namespace sky {

void InputButton::Describe(TypeBuilder<InputButton>& t) {
    t.Base<InputCaller>();
    t.Field("Type", &InputButton::Type);
    t.Field("RaiseOnUp", &InputButton::RaiseOnUp);
}

void InputButton::OnPointerDown(PointerEventData& eventData) {
    pointerEventData = Ref<PointerEventData>(&eventData);
    held_ = true;
    RaiseState(true);
}

void InputButton::OnPointerUp(PointerEventData&) { Release(); }

void InputButton::ResetToDefaultState() {
    // Without this check, resetting an idle button could send a released value.
    if (held_) Release();
}

void InputButton::Release() {
    if (RaiseOnUp) RaiseState(false);
    pointerEventData = Ref<PointerEventData>();
    held_ = false;
}

void InputButton::RaiseState(bool pressed) {
    // The argument type picks the RaiseInput overload: float here, bool below.
    if (Sensitivity != 0.0f)
        RaiseInput(Type, pressed ? 1.0f : 0.0f);
    else
        RaiseInput(Type, pressed);
}

}  // namespace sky
