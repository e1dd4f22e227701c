// Screen routing, victory, death, lose and restart, the hint popup and level hints.
#include <cmath>

#include "engine/anim/PlayableDirector.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flow/IGameController.h"
#include "flow/IQuestsManager.h"
#include "flow/ITutorialManager.h"
#include "framework/IPauseManager.h"
#include "hero/PlayerController.h"
#include "services/AnalyticsManager.h"
#include "services/IAdsManager.h"
#include "ui/GameUIController.h"
#include "ui/ISettingsPanel.h"
#include "ui/MissionComplete.h"
#include "ui/MissionResult.h"
#include "ui/QuestUIHolder.h"
#include "ui/SetShown.h"
#include "ui/SpellsInventoryScreen.h"
#include "ui/TheWayScreen.h"

namespace sky {
namespace {

// Keys of the hub's own listeners on the death screen's buttons.
enum ListenerKey : int { kRevivedEvent = 1, kLoseAllEvent = 2 };

}  // namespace

// --- Screen routing --------------------------------------------------------------

bool GameUIController::TapAdmitted(UIElementName element) const {
    // Without a tutorial manager every tap passes; otherwise the manager decides by element name,
    // and the button's place on screen plays no part.
    const ITutorialManager* tutorial = tutorialManager.Get();
    return !tutorial || tutorial->IsTapAvailableOnElement(element);
}

bool GameUIController::TapAdmitted(const Ref<GameObject>& button) const {
    const ITutorialManager* tutorial = tutorialManager.Get();
    const GameObject* go = button.Get();
    // Jump and kick are tested this way, by the button's position. An empty button reference has
    // no point to test and passes.
    return !tutorial || !go || tutorial->IsTapAvailableOnPoint(ScreenPointOf(*go));
}

// Unlike the screens below, the shop opens without asking the tutorial.
void GameUIController::ShowSpellsShopScreen() {
    ClickSound();
    SetShown(spellsShopScreen, true);
}

void GameUIController::ShowSpellsInventoryScreen() {
    // The tutorial is asked before anything else, so a refused tap makes no sound, hides no hints
    // and leaves the badge lit.
    if (!TapAdmitted(UIElementName::inventoryButton)) return;
    ClickSound();
    HideLevelHintViews();
    SetShown(spellsInventoryScreen, true);
    SetShown(inventoryNotificationIndicator, false);
}

void GameUIController::ShowHeroUpgradesScreen() {
    if (!TapAdmitted(UIElementName::upgradesButton)) return;
    ClickSound();
    // The level hints stay up here; the inventory, star-track and achievements screens hide them
    // first.
    SetShown(heroUpgradesScreen, true);
}

void GameUIController::ShowTheWayScreen() {
    if (!TapAdmitted(UIElementName::theWayButton)) return;
    ClickSound();
    HideLevelHintViews();
    SetShown(theWayScreen, true);
    // Opening the screen counts as having seen the reward, so the badge that OnStarCollected lit
    // goes out.
    SetShown(theWayNotificationIndicator, false);
}

void GameUIController::ShowAchievementsScreen() {
    if (!TapAdmitted(UIElementName::achievementsButton)) return;
    ClickSound();
    HideLevelHintViews();
    SetShown(achievementsScreen, true);
    SetShown(achievementsNotificationIndicator, false);
}

ISettingsPanel* GameUIController::FindSettingsPanel() const {
    const GameObject* holder = settingsPanel.Get();
    // The panel is looked up on each call and not cached; null comes back for an empty holder as
    // well as for one without a panel component.
    return holder ? holder->GetComponentInChildren<ISettingsPanel>(true) : nullptr;
}

void GameUIController::ShowSettings() {
    if (!TapAdmitted(UIElementName::settingButton)) return;
    if (ISettingsPanel* panel = FindSettingsPanel()) panel->Open();
}

void GameUIController::PlayerJumpButtonClick() {
    if (!TapAdmitted(jumpButton)) return;
    if (PlayerController* hero = playerController.Get()) hero->Jump();
}

void GameUIController::PlayerKickButtonClick() {
    if (!TapAdmitted(kickButton)) return;
    if (PlayerController* hero = playerController.Get()) hero->Kick();
}

void GameUIController::ShootButtonDown() {
    // Pressing puts the hero in aim state, and releasing, in ShootButtonUp, begins the shot;
    // neither asks the tutorial.
    if (PlayerController* hero = playerController.Get()) hero->SetAimState();
}

void GameUIController::ShootButtonUp() {
    if (PlayerController* hero = playerController.Get()) hero->OnShootBegin();
}

// The star-track button, then the tile holder; showing them sets their unlock flags.
void GameUIController::SetWayButtonStatus(bool toggle) {
    ChangeUIElementStates({UIElementName::theWayButton}, toggle);
    ChangeUIElementStates({UIElementName::buffs}, toggle);
}

void GameUIController::ShowNewSpellIndicator() { SetShown(inventoryNotificationIndicator, true); }

void GameUIController::ShowRateUs() { SetShown(rateUsScreen, true); }

void GameUIController::SetSpookyVignetteState(bool& state) { SetShown(spookyVignette, state); }

void GameUIController::ShowDarkScreen() { SetShown(darkScreen, true); }

// --- Victory ------------------------------------------------------------------------

void GameUIController::ShowVictoryScreen() {
    // Clears the level away before the result: HUD, casting, quest holder and hints, then pause
    // and input. With a bonus value above 0 the result screen comes first and the victory screen
    // follows from its callback; with 0, or no result screen, victory shows at once.
    HideIngameUI();
    if (PlayerController* hero = playerController.Get()) hero->StopMagicCasting();
    // Hiding the quest holder also makes IsLevelHintsEnabled false, which holds back achievement
    // toasts until the holder is shown again.
    SetShown(questUIHolder, false);
    if (IGameController* game = gameController.Get()) {
        game->HideLevelHints();
        game->SetIsResultScreenInProgress(true);
    }

    HideLevelHintViews();
    if (IPauseManager* pause = pauseManager.Get()) pause->PauseGame();
    SetShown(inputsHolder, false);

    MissionResult* result = missionResultScreen.Get();
    if (!result || result->GetBonusValue() <= 0) {
        if (MissionComplete* victory = victoryScreen.Get()) victory->ShowVictoryScreen();
        return;
    }
    result->ShowMissionResultScreen(Callback<>::Bound(this, 0, [this] {
        if (MissionComplete* victory = victoryScreen.Get()) victory->ShowVictoryScreen();
    }));
}

void GameUIController::SetQuestInfo(QuestInfo* questInfo) {
    if (MissionResult* result = missionResultScreen.Get()) result->SetQuestInfo(questInfo);
}

// --- Death, lose and restart -----------------------------------------------------------

void GameUIController::ShowDeathScreen(Callback<> reviveAction, Callback<> loseAction) {
    GameObject* screen = deathScreen.Get();
    // A second death report while the screen is up is ignored, so the buttons keep the actions of
    // the first and no second event is sent.
    if (screen && screen->activeSelf()) return;

    AnalyticsManager* analytics = analyticsManager.Get();
    // Sent before the ad check, so deaths without a revive offer are counted as well.
    if (analytics) analytics->SendAppMetricaEvent("player_died");

    IAdsManager* ads = adsManager.Get();
    // The choice is offered while a rewarded ad is available. Without one the lose action runs at
    // once and the screen is not shown.
    if (!ads || !ads->IsRewardedAdAvailable()) {
        loseAction();
        return;
    }
    // Listeners the hub added for an earlier death go; the screen's authored
    // ones (both buttons hide the screen) stay and run first.
    auto send = [this](int key, const char* eventName) {
        // The manager is looked up at the click and not at the time of death, so one that has gone
        // by then is skipped.
        return Callback<>::Bound(this, key, [this, eventName] {
            if (AnalyticsManager* a = analyticsManager.Get()) a->SendAppMetricaEvent(eventName);
        });
    };
    if (Button* revive = reviveButton.Get()) {
        revive->onClick.RemoveAllListeners();
        revive->onClick.AddListener(std::move(reviveAction));
        revive->onClick.AddListener(send(kRevivedEvent, "player_died_choosed_revived"));
    }
    if (Button* lose = getLoseButton.Get()) {
        lose->onClick.RemoveAllListeners();
        // loseAction is moved away here, so the early exit that calls it has to stay above.
        lose->onClick.AddListener(std::move(loseAction));
        lose->onClick.AddListener(send(kLoseAllEvent, "player_died_choosed_lose_all"));
    }
    if (screen) screen->SetActive(true);
}

void GameUIController::ShowLoseScreenDelayed(float delay) {
    // A delay that is negative or not a number means now.
    const float wait = std::isfinite(delay) && delay > 0.0f ? delay : 0.0f;
    // Infinity becomes 0 as well: 2.5 waits 2.5, while infinity and -1 wait 0. ShowLoseScreen is
    // given by name, so a rename has to change this string too.
    Invoke("ShowLoseScreen", wait);
}

// Turns the level HUD off, then swaps the input holder for the lose screen. OnRestartButtonClicked
// undoes the swap but does not touch the HUD elements.
void GameUIController::ShowLoseScreen() {
    ChangeUIElementStates({UIElementName::aim, UIElementName::coins, UIElementName::starsLabel, UIElementName::gems,
                           UIElementName::resourceHolder, UIElementName::settingButton, UIElementName::questsHolder,
                           UIElementName::inventoryButton, UIElementName::achievementsButton,
                           UIElementName::theWayButton, UIElementName::upgradesButton, UIElementName::levelHint,
                           UIElementName::buffs},
                          false);
    SetShown(inputsHolder, false);
    SetShown(loseScreen, true);
}

// Serves a restart from either end screen: the lose and victory screens are both hidden, whichever
// was up.
void GameUIController::OnRestartButtonClicked() {
    if (IGameController* game = gameController.Get()) game->RestartLevel(true);
    SetShown(loseScreen, false);
    if (MissionComplete* victory = victoryScreen.Get()) victory->Hide();
    SetShown(inputsHolder, true);
}

// --- Hint popup and level hints ----------------------------------------------------------

void GameUIController::ShowHintPopup(const std::string& text, std::shared_ptr<Sprite> picture) {
    if (Image* image = hintPopupImage.Get()) image->SetSprite(std::move(picture));
    if (Text* label = hintPopupText.Get()) label->SetText(text);
    SetShown(hintPopup, true);
    HideLevelHintViews();
    // HideHintPopup is what resumes the game, so showing and hiding the popup have to be paired.
    if (IPauseManager* pause = pauseManager.Get()) pause->PauseGame();
}

void GameUIController::HideHintPopup() {
    SetShown(hintPopup, false);
    // Resumes even if the popup was not up. The level hints that ShowHintPopup hid are not brought
    // back.
    if (IPauseManager* pause = pauseManager.Get()) pause->ResumeGame();
}

void GameUIController::HideHintElements() {
    ClickSound();
    HideLevelHintViews();
}

bool GameUIController::IsLevelHintsEnabled() const {
    // Goes by whether the quest holder is active, parents included, and not by levelHintsDisabled;
    // no holder counts as off.
    const QuestUIHolder* holder = questUIHolder.Get();
    return holder && holder->gameObject().activeInHierarchy();
}

void GameUIController::DisableLevelHints() {
    // The flag outlives the level: OnLoadingFinished turns the quest element on again and then,
    // with the flag set, calls this method once more.
    levelHintsDisabled = true;
    SetShown(questUIHolder, false);
    if (IGameController* game = gameController.Get()) game->HideLevelHints();
    HideLevelHintViews();
}

// --- Quest HUD forwards -------------------------------------------------------------------

void GameUIController::ShowQuestInfo(QuestInfo* questInfo) {
    if (QuestUIHolder* holder = questUIHolder.Get()) holder->ShowQuestInfo(questInfo);
}

void GameUIController::ShowForcedQuestText(const std::string& text) {
    if (QuestUIHolder* holder = questUIHolder.Get()) holder->ChangeMainQuestText(text);
}

void GameUIController::RestoreQuestInfo() {
    if (QuestUIHolder* holder = questUIHolder.Get()) holder->RestoreQuestInfo();
}

void GameUIController::ShowQuestReward(QuestInfo*) {
    if (QuestUIHolder* holder = questUIHolder.Get()) {
        // Open quest pop-ups are closed before the reward one is turned on; in the other order
        // this call could close it too. The quest argument is not read.
        holder->HideQuestPopUps();
        holder->SetQuestRewardPopUpState(true);
    }
}

void GameUIController::SetStartQuestButtonState(bool state) {
    if (QuestUIHolder* holder = questUIHolder.Get()) holder->SetQuestStartButtonState(state);
}

void GameUIController::UpdateQuestInfoVisual(int questIndex, int amountToAdd) {
    if (QuestUIHolder* holder = questUIHolder.Get()) holder->UpdateQuestInfoVisual(questIndex, amountToAdd);
}

void GameUIController::HideQuestPopups() {
    if (QuestUIHolder* holder = questUIHolder.Get()) holder->HideQuestPopUps();
}

void GameUIController::StartQuestButtonClick() {
    // Clicks on the quest buttons go to the quests manager, while the forwards above go to the
    // quest holder.
    if (IQuestsManager* quests = questsManager.Get()) quests->OnStartQuestButtonClick();
}

void GameUIController::PointAtQuestTarget() {
    ClickSound();
    if (IQuestsManager* quests = questsManager.Get()) quests->PointAtQuestTarget();
}

void GameUIController::OnQuestRewardsButtonClicked() {
    if (IQuestsManager* quests = questsManager.Get()) quests->GetQuestRewards();
    ClickSound();
}

}  // namespace sky
