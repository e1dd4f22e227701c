#pragma once
// The settings panel, a service of "LoadingScene": it pauses while open and
// hides the HUD views that conflict with it.
//
// First cut: opening and closing. The sound toggle, the volume and
// sensitivity sliders and the blood toggle complete this class in place.
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "ui/ISettingsPanel.h"
#include "ui/UIElementName.h"

namespace sky {

class GameObject;
class IGameUIController;
class IPauseManager;
class ISoundManager;
class ITutorialManager;

class SettingsPanel : public MonoBehaviour, public virtual ISettingsPanel {
public:
    static void Describe(TypeBuilder<SettingsPanel>& t);

    Ref<GameObject> mainHolder;
    std::vector<UIElementName> conflictingUIElements;

    void Open() override;
    void Close() override;
    void OnEffectSliderValueChange() override {}
    void OnMusicSliderChange() override {}
    void OnSoundToggleButtonClick() override {}

private:
    void ClickSound();

    Ref<IGameUIController> gameUIController;
    Ref<IPauseManager> pauseManager;
    Ref<ISoundManager> soundManager;
    Ref<ITutorialManager> tutorialManager;
};

}  // namespace sky
