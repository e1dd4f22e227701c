// The end of a level load, the loading progress and the level-start countdown.
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/anim/PlayableDirector.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/WorldFind.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flow/IGameController.h"
#include "framework/EventSO.h"
#include "framework/ISoundManager.h"
#include "hero/PlayerController.h"
#include "ui/ExperienceBar.h"
#include "ui/GameUIController.h"
#include "ui/HealthPanel.h"
#include "ui/MissionComplete.h"
#include "ui/QuestUIHolder.h"
#include "ui/TheWayScreen.h"

namespace sky {

// Takes the hub from the loading screen to a playable level. SetLoadingProgress raises the screen
// and updates it, OnLoadingFinished hides it and sets up the hub's level state, and the two
// countdown methods switch inputs off and on around the timeline. The order in OnLoadingFinished
// matters: the stored panel state is read before the skills and unlock flags use it, and the hero
// is looked up before the experience bar, the muzzle and the skills need it. An empty widget
// reference skips its own step.
void GameUIController::OnLoadingFinished() {
    // 1-3: the stored panel state, the loading screen away, then the level-ready channel.
    LoadPanelsState();
    if (GameObject* loading = loadingScreen.Get()) loading->SetActive(false);
    if (EventSO* loaded = sceneLoadingEvent.Get()) loaded->Invoke();

    // 4: the hero of the new level.
    playerController = Ref<PlayerController>(world().FindObjectOfType<PlayerController>(true));
    if (ExperienceBar* bar = experienceBar.Get()) bar->Init(this, playerController.Get(), soundManager.Get());

    // 5
    EnableInputs(true);
    if (MissionComplete* victory = victoryScreen.Get()) victory->Hide();
    if (HealthPanel* health = healthPanel.Get()) health->gameObject().SetActive(true);
    camera = Ref<Camera>(Camera::main());

    // 6: the crosshair check starts over.
    detectedInteractable = Ref<IHittable>();
    previousInteractable = Ref<IHittable>();
    nextInteractChangeTime = Time::time() + checkInteractPeriod;

    // 7: the hero's panel and a ready tile for each bonus without one.
    if (PlayerController* hero = playerController.Get()) {
        releasePosition = hero->muzzleTransform;
        // While skillsInited is set, a later load keeps the buttons as they are; InitSkills sets
        // the flag at its end.
        if (!skillsInited) InitSkills();
        const float fullLength = gameController ? gameController->GetTemporaryBonusesLength() : 0.0f;
        for (TemporaryBonusType type :
             {TemporaryBonusType::MovementSpeed, TemporaryBonusType::EndlessMana, TemporaryBonusType::EndlessHealth}) {
            if (tempBonusesSlots.contains(type)) continue;
            AddBuffIndication(type, 0.0f, fullLength);
        }
    }

    // 8
    if (GameObject* vignette = spookyVignette.Get()) vignette->SetActive(false);

    // 9: the HUD of a level, then the four unlockable buttons by their flags.
    ChangeUIElementStates({UIElementName::coins, UIElementName::gems, UIElementName::starsLabel,
                           UIElementName::controls, UIElementName::settingButton, UIElementName::aim,
                           UIElementName::questsHolder},
                          true);
    // These flags come from LoadPanelsState above; read any earlier, they would be what the hub
    // held before this load.
    ChangeUIElementStates({UIElementName::inventoryButton}, uiPanelsState.spellsInventoryUnlocked);
    ChangeUIElementStates({UIElementName::buffs}, uiPanelsState.buffsHolderUnlocked);
    ChangeUIElementStates({UIElementName::theWayButton}, uiPanelsState.theWayUnlocked);
    ChangeUIElementStates({UIElementName::upgradesButton}, uiPanelsState.upgradesUnlocked);
    RefreshStarsLabel();

    // 10
    if (levelHintsDisabled) DisableLevelHints();

    // 11
    if (QuestUIHolder* holder = questUIHolder.Get()) holder->RestoreQuestInfo();
    if (MissionComplete* victory = victoryScreen.Get()) victory->Init();
    if (TheWayScreen* way = theWayScreen.Get()) way->Init();
}

void GameUIController::SetLoadingProgress(float progress) {
    // Written as a negation because a comparison with not-a-number is false, so such a value
    // leaves here too. A negative value goes on and is shown as 0.
    if (!(progress <= 1.0f)) return;  // above 1, or not a number
    const float shown = std::max(progress, 0.0f);
    // Reports must end before OnLoadingFinished: one that comes later, 1.0 included, would show
    // the screen again.
    if (GameObject* loading = loadingScreen.Get(); loading && !loading->activeSelf()) loading->SetActive(true);
    if (Image* bar = loadingProgressBar.Get()) bar->SetFillAmount(shown);
    // Single precision, as the loader reports it: 0.29 shows 29.
    const float percent = shown * 100.0f;
    // In double precision 0.29f times 100 is about 28.9999992 and would floor to 28; the float
    // product rounds to 29. Flooring keeps 0.999 at 99%.
    if (Text* label = loadingLabel.Get()) label->SetText(fmt::format("Loading...{}%", static_cast<int>(std::floor(percent))));
}

// Inputs go off even without a director, and nothing here turns them on again: OnCountdownEnded
// has to follow.
void GameUIController::StartCountdown() {
    EnableInputs(false);
    if (PlayableDirector* director = countdownDirector.Get()) {
        director->gameObject().SetActive(true);
        director->Play();
    }
}

void GameUIController::OnCountdownEnded() {
    if (PlayableDirector* director = countdownDirector.Get()) {
        director->Stop();
        director->gameObject().SetActive(false);
    }
    // Inputs come back and the level runs even when there is no director to stop.
    EnableInputs(true);
    if (IGameController* game = gameController.Get()) game->RunLevel();
}

}  // namespace sky
