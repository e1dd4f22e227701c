#pragma once
// The settings panel's service: sound on or off, music and effects volumes,
// blood effects and look sensitivity, stored as they change. The hub opens
// it from the settings button. Operations in slot order.
#include "framework/IBean.h"

namespace sky {

class ISettingsPanel : public virtual IBean {
public:
    // Nothing while the control tutorial runs; otherwise shows the panel,
    // hides its conflicting HUD views and pauses.
    virtual void Open() = 0;
    // Hides the panel, shows the views again and resumes.
    virtual void Close() = 0;
    // The change handlers of the panel's sliders and sound toggle.
    virtual void OnEffectSliderValueChange() = 0;
    virtual void OnMusicSliderChange() = 0;
    virtual void OnSoundToggleButtonClick() = 0;
};

}  // namespace sky
