/*
 * Moves settings between the controls and two stores: sound state and volumes belong to the sound
 * manager, blood effects and look sensitivity to PlayerPrefs. Open reads both stores into the
 * controls, and each change handler writes its own value through at once, so Close has nothing
 * left to save. Close undoes Open using the same list of conflicting views, which must therefore
 * stay unchanged while the panel is open. Controls and services are checked before use, so a
 * missing one only drops its own step.
 */
#include "ui/SettingsPanel.h"

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiFieldCodecs.h"
#include "flow/ITutorialManager.h"
#include "framework/IPauseManager.h"
#include "framework/ISoundManager.h"
#include "framework/PlayerPrefsKeys.h"
#include "ui/IGameUIController.h"

namespace sky {
namespace {

constexpr std::string_view kBloodOnKey = PlayerPrefsKeys::BloodOnPrefsKey;
constexpr std::string_view kSensivityKey = PlayerPrefsKeys::SensivityPrefsKey;

}  // namespace

void SettingsPanel::Describe(TypeBuilder<SettingsPanel>& t) {
    t.Base<MonoBehaviour>();
    t.Field("mainHolder", &SettingsPanel::mainHolder);
    t.Field("conflictingUIElements", &SettingsPanel::conflictingUIElements);
    t.Field("toggleButton", &SettingsPanel::toggleButton);
    t.Field("bloodToggleButton", &SettingsPanel::bloodToggleButton);
    t.Field("musicSlider", &SettingsPanel::musicSlider);
    t.Field("effectsSlider", &SettingsPanel::effectsSlider);
    t.Field("sensivitySlider", &SettingsPanel::sensivitySlider);
    t.Field("uiSliders", &SettingsPanel::uiSliders);
    t.Field("sliderActiveSprite", &SettingsPanel::sliderActiveSprite);
    t.Field("sliderInactiveSprite", &SettingsPanel::sliderInactiveSprite);
    t.Inject("gameUIController", &SettingsPanel::gameUIController);
    t.Inject("pauseManager", &SettingsPanel::pauseManager);
    t.Inject("soundManager", &SettingsPanel::soundManager);
    t.Inject("tutorialManager", &SettingsPanel::tutorialManager);
    t.Method("Open", &SettingsPanel::Open);
    t.Method("Close", &SettingsPanel::Close);
    t.Method("OnEffectSliderValueChange", &SettingsPanel::OnEffectSliderValueChange);
    t.Method("OnMusicSliderChange", &SettingsPanel::OnMusicSliderChange);
    t.Method("OnSoundToggleButtonClick", &SettingsPanel::OnSoundToggleButtonClick);
    t.Method("OnSensivitySliderChange", &SettingsPanel::OnSensivitySliderChange);
    t.Method("OnBloodToggleButtonClick", &SettingsPanel::OnBloodToggleButtonClick);
}

void SettingsPanel::ClickSound() {
    if (ISoundManager* sound = soundManager.Get()) sound->PlayClip(SoundType::UIButtonClick, AudioSourceType::Effects);
}

void SettingsPanel::Open() {
    // The refusal comes before any other step, so during the control tutorial the game is neither
    // paused nor stripped of its HUD views.
    if (ITutorialManager* tutorial = tutorialManager.Get(); tutorial && tutorial->IsControlTutorialRunning()) return;
    if (GameObject* holder = mainHolder.Get()) holder->SetActive(true);
    if (IGameUIController* hub = gameUIController.Get()) hub->ChangeUIElementStates(conflictingUIElements, false);
    if (IPauseManager* pause = pauseManager.Get()) pause->PauseGame();
    ClickSound();

    const ISoundManager* sound = soundManager.Get();
    // Without a sound manager the panel shows sound as on.
    const bool soundOn = !sound || sound->GetSoundState();
    if (Toggle* toggle = toggleButton.Get()) toggle->SetIsOnWithoutNotify(soundOn);
    // Blood effects default to on when nothing is stored; a stored value other than 1 shows as
    // off.
    if (Toggle* blood = bloodToggleButton.Get()) blood->SetIsOnWithoutNotify(PlayerPrefs::GetInt(kBloodOnKey, 1) == 1);
    // Volumes have no fallback: without a sound manager both sliders keep their current position.
    if (sound) {
        if (Slider* music = musicSlider.Get())
            music->SetValueWithoutNotify(sound->GetSoundVolumeBytType(AudioSourceType::MainTheme));
        if (Slider* effects = effectsSlider.Get())
            effects->SetValueWithoutNotify(sound->GetSoundVolumeBytType(AudioSourceType::Effects));
    }
    // Presence of the key is tested separately, so a stored 0 is kept as a real choice. With no
    // key the slider starts halfway, for example at 5 when its maximum is 10, and that default is
    // not written back.
    if (Slider* sensivity = sensivitySlider.Get()) {
        const float value = PlayerPrefs::HasKey(kSensivityKey) ? PlayerPrefs::GetFloat(kSensivityKey, 0.0f)
                                                               : sensivity->maxValue() / 2.0f;
        sensivity->SetValueWithoutNotify(value);
    }
    // The toggle was set without notifying, so its click handler did not run and the slider
    // sprites have to be matched here.
    ShowSoundState(soundOn);
}

void SettingsPanel::Close() {
    if (GameObject* holder = mainHolder.Get()) holder->SetActive(false);
    if (IGameUIController* hub = gameUIController.Get()) hub->ChangeUIElementStates(conflictingUIElements, true);
    ClickSound();
    if (IPauseManager* pause = pauseManager.Get()) pause->ResumeGame();
}

void SettingsPanel::ShowSoundState(bool on) {
    for (const Ref<Image>& i : uiSliders)
        if (Image* image = i.Get()) image->SetSprite(on ? sliderActiveSprite : sliderInactiveSprite);
}

// Passes on the toggle's own value instead of flipping a remembered flag, so the control and the
// sound manager agree. The sprites follow even when there is no sound manager.
void SettingsPanel::OnSoundToggleButtonClick() {
    const Toggle* toggle = toggleButton.Get();
    if (!toggle) return;
    if (ISoundManager* sound = soundManager.Get()) sound->SwitchSoundState(toggle->isOn());
    ShowSoundState(toggle->isOn());
}

void SettingsPanel::OnMusicSliderChange() {
    const Slider* slider = musicSlider.Get();
    if (ISoundManager* sound = soundManager.Get(); sound && slider) sound->SetMusicVolume(slider->value());
}

void SettingsPanel::OnEffectSliderValueChange() {
    const Slider* slider = effectsSlider.Get();
    if (ISoundManager* sound = soundManager.Get(); sound && slider) sound->SetEffectsVolume(slider->value());
}

void SettingsPanel::OnSensivitySliderChange() {
    const Slider* slider = sensivitySlider.Get();
    if (!slider) return;
    // Stored before the hub is looked up, so the choice is kept even when no hub is there to apply
    // it.
    PlayerPrefs::SetFloat(kSensivityKey, slider->value());
    if (IGameUIController* hub = gameUIController.Get()) hub->SetCameraSensivity(slider->value());
}

// Only the preference is written; no service is told, so the change shows when the key is next
// read.
void SettingsPanel::OnBloodToggleButtonClick() {
    const Toggle* blood = bloodToggleButton.Get();
    if (blood) PlayerPrefs::SetInt(kBloodOnKey, blood->isOn() ? 1 : 0);
}

}  // namespace sky
