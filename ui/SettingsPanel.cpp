#include "ui/SettingsPanel.h"

#include "engine/core/GameObject.h"
#include "flow/ITutorialManager.h"
#include "framework/IPauseManager.h"
#include "framework/ISoundManager.h"
#include "ui/IGameUIController.h"

namespace sky {

void SettingsPanel::Describe(TypeBuilder<SettingsPanel>& t) {
    t.Base<MonoBehaviour>();
    t.Field("mainHolder", &SettingsPanel::mainHolder);
    t.Field("conflictingUIElements", &SettingsPanel::conflictingUIElements);
    t.Inject("gameUIController", &SettingsPanel::gameUIController);
    t.Inject("pauseManager", &SettingsPanel::pauseManager);
    t.Inject("soundManager", &SettingsPanel::soundManager);
    t.Inject("tutorialManager", &SettingsPanel::tutorialManager);
    t.Method("Open", &SettingsPanel::Open);
    t.Method("Close", &SettingsPanel::Close);
}

void SettingsPanel::ClickSound() {
    if (ISoundManager* sound = soundManager.Get()) sound->PlayClip(SoundType::UIButtonClick, AudioSourceType::Effects);
}

void SettingsPanel::Open() {
    if (ITutorialManager* tutorial = tutorialManager.Get(); tutorial && tutorial->IsControlTutorialRunning()) return;
    if (GameObject* holder = mainHolder.Get()) holder->SetActive(true);
    if (IGameUIController* hub = gameUIController.Get()) hub->ChangeUIElementStates(conflictingUIElements, false);
    if (IPauseManager* pause = pauseManager.Get()) pause->PauseGame();
    ClickSound();
}

void SettingsPanel::Close() {
    if (GameObject* holder = mainHolder.Get()) holder->SetActive(false);
    if (IGameUIController* hub = gameUIController.Get()) hub->ChangeUIElementStates(conflictingUIElements, true);
    ClickSound();
    if (IPauseManager* pause = pauseManager.Get()) pause->ResumeGame();
}

}  // namespace sky
