/*
 * Holds references to the enabled toggles that joined it and switches the others off when one
 * reports being on. Toggle::Set asks it which toggles are on before allowing a switch-off, so the
 * two classes enforce the rule together.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace sky {

void ToggleGroup::Describe(TypeBuilder<ToggleGroup>& t) {
    t.Base<UIBehaviour>();
    t.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

void ToggleGroup::RegisterToggle(Toggle& t) {
    for (const auto& r : toggles_)
        if (r.Get() == &t) return;
    toggles_.emplace_back(&t);
}

void ToggleGroup::UnregisterToggle(Toggle& t) {
    // Also sweeps out references whose toggle has died.
    std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r || r.Get() == &t; });
}

void ToggleGroup::NotifyToggleOn(Toggle& on, bool sendCallback) {
    // Iterates over a copy, because a listener may add or remove toggles during the loop.
    const auto list = toggles_;
    for (const auto& r : list) {
        Toggle* t = r.Get();
        if (!t || t == &on || !t->isOn_) continue;
        // Written directly, not through Set, so the allowSwitchOff check is not consulted.
        t->isOn_ = false;
        t->ShowGraphic();
        if (sendCallback) t->onValueChanged.Invoke(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const { return GetFirstActiveToggle() != nullptr; }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const auto& r : toggles_)
        if (Toggle* t = r.Get(); t && t->isOn()) out.push_back(t);
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    for (const auto& r : toggles_)
        if (Toggle* t = r.Get(); t && t->isOn()) return t;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool old = allowSwitchOff;
    // Without this, Set would refuse to switch off the last toggle. Listeners called in the loop
    // see it as true.
    allowSwitchOff = true;
    const auto list = toggles_;
    for (const auto& r : list)
        if (Toggle* t = r.Get()) t->Set(false, sendCallback);
    allowSwitchOff = old;
}

void ToggleGroup::EnsureValidState() {
    // Dead references go first, so that front() below is a live toggle.
    std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r; });
    if (!allowSwitchOff && !AnyTogglesOn() && !toggles_.empty()) toggles_.front()->SetIsOn(true);
}

void ToggleGroup::OnEnable() {
    UIBehaviour::OnEnable();
    EnsureValidState();
}

}  // namespace sky
