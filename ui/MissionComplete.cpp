#include "ui/MissionComplete.h"

#include "engine/anim/PlayableDirector.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flow/IGameController.h"
#include "framework/IPauseManager.h"
#include "framework/SystemsManager.h"
#include "services/AnalyticsManager.h"
#include "ui/IGameUIController.h"
#include "ui/TheWayScreen.h"

namespace sky {

void MissionComplete::Describe(TypeBuilder<MissionComplete>& t) {
    t.Base<MonoBehaviour>();
    t.Field("rewardProgressLabel", &MissionComplete::rewardProgressLabel);
    t.Field("titleLabel", &MissionComplete::titleLabel);
    t.Field("rewardProgressFill", &MissionComplete::rewardProgressFill);
    t.Field("rewardImage", &MissionComplete::rewardImage);
    t.Field("theWayScreen", &MissionComplete::theWayScreen);
    t.Field("director", &MissionComplete::director);
    t.Inject("gameUIController", &MissionComplete::gameUIController);
    t.Inject("gameController", &MissionComplete::gameController);
    t.Inject("pauseManager", &MissionComplete::pauseManager);
    t.Inject("analyticsManager", &MissionComplete::analyticsManager);
    t.Method("OnNextButtonClick", &MissionComplete::OnNextButtonClick);
    t.Method("CloseVictoryScreen", &MissionComplete::CloseVictoryScreen);
}

void MissionComplete::Init() {
    SystemsManager::InjectSystemsTo(this);
    numberOnNextButtonClicks = 0;
}

void MissionComplete::Hide() { gameObject().SetActive(false); }

void MissionComplete::ShowVictoryScreen() {
    gameObject().SetActive(true);
    if (Image* fill = rewardProgressFill.Get()) fill->SetFillAmount(0.0f);
    if (Text* label = rewardProgressLabel.Get()) label->SetText("0%");
    if (Text* title = titleLabel.Get()) title->SetText("");
}

void MissionComplete::OnNextButtonClick() {
    ++numberOnNextButtonClicks;
    CloseVictoryScreen();
}

void MissionComplete::CloseVictoryScreen() {
    Hide();
    IGameUIController* hub = gameUIController.Get();
    if (hub) {
        if (GameObject* inputs = hub->GetInputsHolder().Get()) inputs->SetActive(true);
        const UIPanelsState state = hub->GetUIPanelsState();
        hub->ChangeUIElementStates({UIElementName::coins, UIElementName::gems, UIElementName::starsLabel,
                                    UIElementName::controls, UIElementName::settingButton, UIElementName::aim,
                                    UIElementName::questsHolder, UIElementName::buffs, UIElementName::resourceHolder},
                                   true);
        hub->ChangeUIElementStates({UIElementName::inventoryButton}, state.spellsInventoryUnlocked);
        hub->ChangeUIElementStates({UIElementName::theWayButton}, state.theWayUnlocked);
        hub->ChangeUIElementStates({UIElementName::upgradesButton}, state.upgradesUnlocked);
        hub->ChangeUIElementStates({UIElementName::buffs}, state.buffsHolderUnlocked);
    }
    if (AnalyticsManager* analytics = analyticsManager.Get()) {
        analytics->SendAppMetricaEvent("show_reward", AnalyticsParams{{"description", lastRewardName}});
    }
    if (IPauseManager* pause = pauseManager.Get()) pause->ResumeGame();
    if (IGameController* game = gameController.Get()) game->SetIsResultScreenInProgress(false);
    if (hub) hub->RestoreQuestInfo();
}

}  // namespace sky
