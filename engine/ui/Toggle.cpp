/*
 * Keeps an on/off value in step with its checkmark, its group and its listeners. Clicks and both
 * setters go through Set, which may refuse the change; loading writes the value directly, so the
 * graphic is refreshed afterwards. The toggle belongs to its group's list only while enabled.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiFieldCodecs.h"

namespace sky {

void Toggle::Describe(TypeBuilder<Toggle>& t) {
    t.Base<Selectable>();
    t.Field("isOn", &Toggle::isOn_);
    t.Field("graphic", &Toggle::graphic);
    t.Field("group", &Toggle::group_);
    t.Field("onValueChanged", &Toggle::onValueChanged);
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (ToggleGroup* old = group_.Get()) old->UnregisterToggle(*this);
    group_ = Ref<ToggleGroup>(g);
    if (g && IsActive()) {
        g->RegisterToggle(*this);
        if (isOn_) g->NotifyToggleOn(*this);
    }
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.Get()) g->RegisterToggle(*this);
    ShowGraphic();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group_.Get()) g->UnregisterToggle(*this);
    Selectable::OnDisable();
}

void Toggle::OnAfterLoad() {
    Selectable::OnAfterLoad();
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) {
        Color c = g->tintColor();
        // Only alpha changes, so the checkmark keeps its tint while hidden.
        c.a = isOn_ ? 1.0f : 0.0f;
        g->SetTintColor(c);
    }
}

void Toggle::Set(bool v, bool notify) {
    if (v == isOn_) return;
    ToggleGroup* g = group_.Get();
    // The last toggle on in a group that does not allow switching off stays on.
    if (!v && g && g->IsActive() && !g->allowSwitchOff) {
        bool otherOn = false;
        for (Toggle* t : g->ActiveToggles())
            if (t != this) otherOn = true;
        if (!otherOn) return;
    }
    // The value is stored before the group and listeners hear of it, so by the time this toggle's
    // own callback runs, the others are already off and the graphic is up to date.
    isOn_ = v;
    if (v && g && g->IsActive()) g->NotifyToggleOn(*this, notify);
    ShowGraphic();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left || !IsActive() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

}  // namespace sky
