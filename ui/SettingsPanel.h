#pragma once
// The settings panel, a service of "LoadingScene": sound on or off, music
// and effects volumes, blood effects and look sensitivity. It pauses while
// open and hides the HUD views that conflict with it. Opening fills the
// controls without notifying, so only the player's changes are stored.
#include <memory>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "ui/ISettingsPanel.h"
#include "ui/UIElementName.h"

namespace sky {

class GameObject;
class IGameUIController;
class Image;
class IPauseManager;
class ISoundManager;
class ITutorialManager;
class Slider;
class Sprite;
class Toggle;

class SettingsPanel : public MonoBehaviour, public virtual ISettingsPanel {
public:
    static void Describe(TypeBuilder<SettingsPanel>& t);

    Ref<GameObject> mainHolder;
    std::vector<UIElementName> conflictingUIElements;
    Ref<Toggle> toggleButton;       // sound on or off
    Ref<Toggle> bloodToggleButton;  // blood effects on or off
    Ref<Slider> musicSlider;
    Ref<Slider> effectsSlider;
    Ref<Slider> sensivitySlider;
    std::vector<Ref<Image>> uiSliders;  // slider graphics that show the sound state
    std::shared_ptr<Sprite> sliderActiveSprite;
    std::shared_ptr<Sprite> sliderInactiveSprite;

    void Open() override;
    void Close() override;
    void OnEffectSliderValueChange() override;
    void OnMusicSliderChange() override;
    void OnSoundToggleButtonClick() override;
    // Stores "Sensivity" and hands it to the hub.
    void OnSensivitySliderChange();
    // Stores "BloodOn" as 1 or 0.
    void OnBloodToggleButtonClick();

private:
    void ClickSound();
    void ShowSoundState(bool on);

    Ref<IGameUIController> gameUIController;
    Ref<IPauseManager> pauseManager;
    Ref<ISoundManager> soundManager;
    Ref<ITutorialManager> tutorialManager;
};

}  // namespace sky
