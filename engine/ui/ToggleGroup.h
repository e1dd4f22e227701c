#pragma once
// ToggleGroup: at most one of its toggles is on. Unless allowSwitchOff is
// set, the one that is on cannot be switched off by a click, and enabling
// the group turns its first toggle on when none is.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/UIBehaviour.h"

namespace sky {

class Toggle;

class ToggleGroup : public UIBehaviour {
public:
    bool allowSwitchOff = false;

    void RegisterToggle(Toggle& t);
    void UnregisterToggle(Toggle& t);
    // Turns the others off (with their notifications).
    void NotifyToggleOn(Toggle& t, bool sendCallback = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    void SetAllTogglesOff(bool sendCallback = true);
    void EnsureValidState();

    static void Describe(TypeBuilder<ToggleGroup>& t);

protected:
    void OnEnable() override;

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace sky
