#pragma once
// Toggle: an on/off switch. A click flips it; onValueChanged runs whenever
// isOn changes (by click or SetIsOn), not when set to the value it has, and
// not through SetIsOnWithoutNotify. The graphic (a checkmark) shows while on.
// In a ToggleGroup, turning one on turns the others off.
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace sky {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    UIEvent<bool> onValueChanged;
    Ref<Graphic> graphic;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool v) { Set(v, true); }
    void SetIsOnWithoutNotify(bool v) { Set(v, false); }
    ToggleGroup* group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* g);

    void OnPointerClick(PointerEventData& eventData) override;

    static void Describe(TypeBuilder<Toggle>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnAfterLoad() override;

private:
    friend class ToggleGroup;
    void Set(bool v, bool notify);
    void ShowGraphic();
    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

}  // namespace sky
