#pragma once
// The input hub's service interface. Components subscribe float callbacks to
// single channels; input sources raise values. Raised values are clamped to
// -1..1 and a value approximately equal to the channel's last one (within
// one millionth of the larger magnitude) is not sent again.
#include "engine/core/Callback.h"
#include "framework/IBean.h"
#include "framework/IInputModule.h"
#include "framework/InputMod.h"
#include "framework/InputType.h"

namespace sky {

class IInputManager : public virtual IBean {
public:
    using InputAction = Callback<float>;

    // Subscribes to the channel of `type`; with callWithLastInput the
    // callback is called at once with the channel's last value.
    virtual void SubscribeToInputEvent(InputType type, const InputAction& action, bool callWithLastInput) = 0;
    virtual void UnsubscribeFromInputEvent(InputType type, const InputAction& action) = 0;
    // Sends a value on the channel (clamped, change-filtered).
    virtual void RaiseInputEvent(InputType type, float value) = 0;
    // Sends true as 1 and false as 0, with the same change filter.
    virtual void RaiseLogicalInputEvent(InputType type, bool value) = 0;
    // Stores the mode, then activates a new desktop module for Mouse or a
    // new mobile module for Touch. Any other mode throws
    // std::invalid_argument after it was stored, leaving the module as it was.
    virtual void SetInputMod(InputMod mod) = 0;
    // The active module (null until the hub's post-injection). Valid until
    // the module changes.
    virtual IInputModule* GetInputModule() const = 0;
    // The mode stored by SetInputMod (None until it is called).
    virtual InputMod GetInputMod() const = 0;

    template <class T>
    void SubscribeToInputEvent(InputType type, T* target, void (T::*method)(float), bool callWithLastInput = false) {
        SubscribeToInputEvent(type, InputAction::Bind(target, method), callWithLastInput);
    }
    template <class T>
    void UnsubscribeFromInputEvent(InputType type, T* target, void (T::*method)(float)) {
        UnsubscribeFromInputEvent(type, InputAction::Bind(target, method));
    }
};

}  // namespace sky
