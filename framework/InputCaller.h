#pragma once
// Base of the on-screen controls (buttons, joystick, look pad). A control
// is a bean that asks for its own injection when it is created and sends
// every value to the input hub; what a value does is up to the channel's
// listeners. A control returns to rest when it is disabled.
//
// Muting: a control raises nothing while the hub's active module reports
// Mouse and DisableIfMouseControll() is true, and nothing at all while the
// hub or its module is missing.
#include <unordered_set>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "framework/IBean.h"
#include "framework/IInputManager.h"

namespace sky {

using InputTypeSet = std::unordered_set<InputType, InputTypeComparer, InputTypeComparer>;

class InputCaller : public MonoBehaviour, public virtual IBean {
public:
    // Factor applied to every float value the control raises (authored).
    float Sensitivity = 0.0f;

    static void Describe(TypeBuilder<InputCaller>& t);

    // Returns the control to rest; the base does nothing.
    virtual void ResetToDefaultState() {}
    // The input types the control raises.
    virtual InputTypeSet GetInputTypes() const = 0;
    // Unless muted, sends Sensitivity x value to the hub.
    virtual void RaiseInput(InputType type, float value);
    // Unless muted, sends the flag as a logical value (no sensitivity).
    void RaiseInput(InputType type, bool value);
    // Whether the control is muted while the desktop module is active.
    virtual bool DisableIfMouseControll() const { return true; }

    // Raises are dropped now (see the muting rule above).
    bool IsMuted() const;

protected:
    // Asks the registry for this control's injection.
    void Awake() override;
    void OnDisable() override;

    Ref<IInputManager> inputManager;
};

}  // namespace sky
