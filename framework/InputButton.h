#pragma once
// On-screen button (jump, kick, interact, the skill buttons). A press
// raises the pressed value on its channel; a release raises the released
// value only when RaiseOnUp is set. With Sensitivity 0 the values are the
// logical 1 and 0, otherwise Sensitivity and 0. Buttons are never muted on
// the desktop. Disabling a held button acts as if its pointer went up.
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"
#include "framework/InputCaller.h"

namespace sky {

class InputButton : public InputCaller, public IPointerDownHandler, public IPointerUpHandler {
public:
    InputType Type = InputType::None;  // the channel the button drives
    bool RaiseOnUp = false;            // releasing sends the released value

    static void Describe(TypeBuilder<InputButton>& t);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

    void ResetToDefaultState() override;
    InputTypeSet GetInputTypes() const override { return {Type}; }
    bool DisableIfMouseControll() const override { return false; }

    bool isHeld() const { return held_; }

private:
    void Release();
    void RaiseState(bool pressed);

    // The pointer that holds the button down. `held_` also covers a record
    // that the event system dropped before its release reached us.
    Ref<PointerEventData> pointerEventData;
    bool held_ = false;
};

}  // namespace sky
