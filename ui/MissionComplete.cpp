/*
 * Shows progress toward the next star reward and hands control back to the game afterwards.
 * ShowVictoryScreen reads the star counts, resets the close delay and starts RewardRoutine, which
 * waits for the director's timeline, fills the bar, waits again and calls CloseVictoryScreen.
 * OnNextButtonClick does not stop that routine but steers it through fillAmount and
 * twoSecondsToWait, so the routine has to keep reading both members while it runs.
 */
#include "ui/MissionComplete.h"

#include <cmath>
#include <limits>

#include "engine/anim/PlayableDirector.h"
#include "engine/core/EnumTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flow/IDropManager.h"
#include "flow/IGameController.h"
#include "framework/IPauseManager.h"
#include "framework/SystemsManager.h"
#include "services/AnalyticsManager.h"
#include "ui/IGameUIController.h"
#include "ui/TheWayScreen.h"

namespace sky {
namespace {

// The engine's approximate float equality.
bool Approximately(float a, float b) {
    // The tolerance is a millionth of the larger magnitude, so 1 and 0.9999995 count as equal
    // while 1 and 0.999 do not. The tiny denormal floor lets two zeros pass the strict comparison.
    return std::fabs(b - a) <
           std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::denorm_min() * 8.0f);
}

}  // namespace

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
    t.Inject("dropManager", &MissionComplete::dropManager);
    t.Inject("pauseManager", &MissionComplete::pauseManager);
    t.Inject("analyticsManager", &MissionComplete::analyticsManager);
    t.Method("OnNextButtonClick", &MissionComplete::OnNextButtonClick);
    t.Method("CloseVictoryScreen", &MissionComplete::CloseVictoryScreen);
}

float MissionComplete::Progress(int stars, int lastNeed, int nextNeed) {
    const int room = nextNeed - lastNeed;
    // Equal or reversed needs count as a full bar, which also avoids a division by zero. Otherwise
    // 15 stars between needs of 10 and 20 give 5 / 10 = 0.5; the result is not clamped.
    if (room <= 0) return 1.0f;
    return static_cast<float>(stars - lastNeed) / static_cast<float>(room);
}

std::string MissionComplete::PercentText(float fill) {
    const float percent = fill * 100.0f;  // single precision: 0.7 reads 70
    // Rounding down keeps an unfinished bar below 100%: a fill of 0.996 gives 99.6 and reads 99%.
    return std::to_string(static_cast<long long>(std::floor(percent))) + "%";
}

void MissionComplete::Init() {
    SystemsManager::InjectSystemsTo(this);
    numberOnNextButtonClicks = 0;
}

void MissionComplete::Hide() { gameObject().SetActive(false); }

void MissionComplete::ShowVictoryScreen() {
    gameObject().SetActive(true);
    if (!gameController || !gameUIController) SystemsManager::InjectSystemsTo(this);
    // A routine left from an earlier showing would write the same fillAmount and twoSecondsToWait
    // and could close this showing early.
    StopAllRoutines();

    const IGameController* game = gameController.Get();
    const int stars = game ? game->GetResourceCount(DropType::Stars) : 0;
    std::pair<DropType, int> next{DropType::SoftCurrency, 0};
    if (IGameUIController* hub = gameUIController.Get())
        if (TheWayScreen* way = hub->GetTheWayScreen().Get()) next = way->GetNextReward();
    TheWayScreen* track = theWayScreen.Get();
    const int last = track ? track->GetLastRewardStarsAmount() : 0;

    if (Image* fill = rewardProgressFill.Get()) fill->SetFillAmount(0.0f);
    twoSecondsToWait = CloseDelay;

    Image* reward = rewardImage.Get();
    // A needed amount below 1 means there is no next reward, which is also the default when the
    // hub or its screen is missing. The fill routine is not started then, so the bar stays empty.
    if (next.second < 1) {
        if (reward) reward->gameObject().SetActive(false);
        return;
    }
    if (reward) {
        const IDropManager* drops = dropManager.Get();
        reward->SetSprite(drops ? drops->GetWorldLootInfo(next.first).icon : nullptr);
        reward->gameObject().SetActive(true);
    }
    // The reward's own type: a type without a catalogue entry still has its name.
    lastRewardName = EnumToString(next.first);

    const float progress = Progress(stars, last, next.second);
    if (Text* title = titleLabel.Get()) title->SetText(Approximately(1.0f, progress) ? UnlockTitle : "");
    StartRoutine(RewardRoutine(progress));
}

void MissionComplete::ShowFill(float fill) {
    if (Image* bar = rewardProgressFill.Get()) bar->SetFillAmount(fill);
    if (Text* label = rewardProgressLabel.Get()) label->SetText(PercentText(fill));
}

Routine MissionComplete::RewardRoutine(float progress) {
    // Cleared before the timeline wait and not after it, so a Next click during that wait keeps
    // its jump.
    fillAmount = 0.0f;
    float timelineLeft = 0.0f;
    if (const PlayableDirector* timeline = director.Get()) timelineLeft = static_cast<float>(timeline->duration());
    // The close delay is not counted down here. It is tested so that a Next click, which zeroes
    // it, also cuts the timeline wait short.
    while (timelineLeft > 0.0f && twoSecondsToWait > 0.0f) {
        co_await NextFrame();
        timelineLeft -= Time::unscaledDeltaTime();
    }
    while (fillAmount < ProgressFillTime) {
        // With progress 0.8, 0.75 s into the 1.5 s fill gives 0.8 * 0.5 = 0.4, shown as 40%.
        ShowFill(progress * Mathf::Clamp01(fillAmount / ProgressFillTime));
        fillAmount += Time::unscaledDeltaTime();
        co_await NextFrame();
    }
    // The loop ends without drawing its last step, so the exact final value is set here.
    ShowFill(progress);
    while (twoSecondsToWait > 0.0f) {
        co_await NextFrame();
        twoSecondsToWait -= Time::unscaledDeltaTime();
    }
    // A screen hidden during the wait must not be closed again, as that would send the event and
    // resume the game a second time.
    if (gameObject().activeInHierarchy()) CloseVictoryScreen();
}

void MissionComplete::OnNextButtonClick() {
    ++numberOnNextButtonClicks;
    if (numberOnNextButtonClicks == 1) {
        // The first click since the level loaded skips ahead: the fill ends, then the screen closes.
        fillAmount = missionCompletePrecentage;
        // The fill goes on from 1.0 of its 1.5 seconds, so about half a second still plays; the
        // zero delay then lets the routine close without waiting.
        twoSecondsToWait = 0.0f;
        return;
    }
    CloseVictoryScreen();
}

void MissionComplete::CloseVictoryScreen() {
    Hide();
    IGameUIController* hub = gameUIController.Get();
    if (hub) {
        if (GameObject* inputs = hub->GetInputsHolder().Get()) inputs->SetActive(true);
        // Copied before the HUD is shown: showing the tile row sets its flag.
        const UIPanelsState state = hub->GetUIPanelsState();
        hub->ChangeUIElementStates({UIElementName::coins, UIElementName::gems, UIElementName::starsLabel,
                                    UIElementName::controls, UIElementName::settingButton, UIElementName::aim,
                                    UIElementName::questsHolder, UIElementName::buffs, UIElementName::resourceHolder},
                                   true);
        hub->ChangeUIElementStates({UIElementName::inventoryButton}, state.spellsInventoryUnlocked);
        hub->ChangeUIElementStates({UIElementName::theWayButton}, state.theWayUnlocked);
        hub->ChangeUIElementStates({UIElementName::upgradesButton}, state.upgradesUnlocked);
        // The group call above has already shown the buffs, so this call must come after it for
        // the panel flag to decide.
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
