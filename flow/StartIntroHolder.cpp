/*
 * Runs the intro in three stages: waiting for the loaded event, playing, and finished. Start
 * either removes the object, when the stored flag is set, or registers it and subscribes;
 * OnSceneLoaded opens the playing stage, and Update closes it through FinishIntro once the
 * director has stopped. sceneIsLoaded marks the playing stage and gates both per-frame methods,
 * while subscribed keeps the event handler from being removed twice.
 */
#include "flow/StartIntroHolder.h"

#include "engine/anim/PlayableDirector.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/storage/PlayerPrefs.h"
#include "flow/ITutorialManager.h"
#include "framework/EventSO.h"
#include "framework/SystemsManager.h"
#include "hero/PlayerController.h"
#include "ui/IGameUIController.h"

namespace sky {

void StartIntroHolder::Describe(TypeBuilder<StartIntroHolder>& t) {
    t.Base<MonoBehaviour>();
    t.Field("sceneLoadingSOEvent", &StartIntroHolder::sceneLoadingSOEvent).NotEmpty();
    t.Field("introDirector", &StartIntroHolder::introDirector).NotEmpty();
    t.Field("player", &StartIntroHolder::player);
    t.Field("tutorialPhaseToActivateAfterIntro", &StartIntroHolder::tutorialPhaseToActivateAfterIntro);
    t.Field("conflictingUIElements", &StartIntroHolder::conflictingUIElements);
    t.Inject("gameUIController", &StartIntroHolder::gameUIController);
    t.Inject("tutorialManager", &StartIntroHolder::tutorialManager);
}

void StartIntroHolder::Start() {
    introWasPlayed = PlayerPrefs::GetInt(PlayedIntroKey, 0) != 0;
    // Leaves before registering and subscribing, so once the intro has been played the hero and
    // the screen elements are not touched.
    if (introWasPlayed) {
        Destroy(&gameObject());
        return;
    }
    sceneIsLoaded = false;
    if (!player) player = Ref<PlayerController>(FindSceneHero());
    SystemsManager::Register(this);
    if (EventSO* loaded = sceneLoadingSOEvent.Get()) {
        loaded->Subscribe(this, &StartIntroHolder::OnSceneLoaded);
        subscribed = true;
    }
}

// Searches the roots in scene order, inactive children included, and returns the first hero found.
// On null the intro still runs, with no hero to hide.
PlayerController* StartIntroHolder::FindSceneHero() const {
    for (const auto& root : gameObject().scene().roots())
        if (PlayerController* hero = root->GetComponentInChildren<PlayerController>(true)) return hero;
    return nullptr;
}

void StartIntroHolder::OnDestroy() {
    if (!subscribed) return;
    if (EventSO* loaded = sceneLoadingSOEvent.Get()) loaded->Unsubscribe(this, &StartIntroHolder::OnSceneLoaded);
    subscribed = false;
}

void StartIntroHolder::OnSceneLoaded() {
    if (PlayerController* hero = player.Get()) hero->gameObject().SetActive(false);
    if (IGameUIController* ui = gameUIController.Get()) ui->ChangeUIElementStates(conflictingUIElements, false);
    if (PlayableDirector* director = introDirector.Get()) director->Play();
    // With no director to wait for, the next Update goes straight to FinishIntro.
    sceneIsLoaded = true;
}

void StartIntroHolder::Update() {
    if (!sceneIsLoaded) return;
    const PlayableDirector* director = introDirector.Get();
    if (director && director->isPlaying()) return;
    FinishIntro();
}

// The hub shows its level HUD after raising the level-ready channel, and
// others may show elements while the intro runs: they stay hidden until it
// ends. Late in the frame, after the level loader's step, before drawing.
void StartIntroHolder::LateUpdate() {
    if (!sceneIsLoaded) return;
    if (IGameUIController* ui = gameUIController.Get()) ui->ChangeUIElementStates(conflictingUIElements, false);
}

void StartIntroHolder::FinishIntro() {
    // Cleared first: LateUpdate runs later in the same frame and would otherwise hide the elements
    // again just after they are shown below.
    sceneIsLoaded = false;
    introWasPlayed = true;
    PlayerPrefs::SetInt(PlayedIntroKey, 1);
    if (PlayerController* hero = player.Get()) hero->gameObject().SetActive(true);
    // Once unsubscribed, a further loaded event cannot start the intro again; OnDestroy then finds
    // subscribed false and returns.
    if (EventSO* loaded = sceneLoadingSOEvent.Get(); loaded && subscribed) {
        loaded->Unsubscribe(this, &StartIntroHolder::OnSceneLoaded);
        subscribed = false;
    }
    if (IGameUIController* ui = gameUIController.Get()) ui->ChangeUIElementStates(conflictingUIElements, true);
    if (ITutorialManager* tutorial = tutorialManager.Get()) tutorial->ActivateTutorialPhase(tutorialPhaseToActivateAfterIntro);
    Destroy(&gameObject());
}

}  // namespace sky
