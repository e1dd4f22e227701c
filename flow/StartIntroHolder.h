#pragma once
// The first-launch intro of a level scene: the first time its level loads
// on this installation it hides the hero and the conflicting screen
// elements (kept hidden each frame, whoever shows them), plays its timeline,
// then brings them back, starts the authored tutorial phase and removes
// itself. "PlayedIntroKey" remembers that it played to its end; quitting
// during the intro plays it again next run.
// The timeline must end (not loop or hold), or the hero never returns.
#include <string_view>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "flow/IStartHolder.h"
#include "flow/TutorialPhaseName.h"
#include "ui/UIElementName.h"

namespace sky {

class EventSO;
class IGameUIController;
class ITutorialManager;
class PlayableDirector;
class PlayerController;

class StartIntroHolder : public MonoBehaviour, public virtual IStartHolder {
public:
    static constexpr std::string_view PlayedIntroKey = "PlayedIntroKey";

    static void Describe(TypeBuilder<StartIntroHolder>& t);

    Ref<EventSO> sceneLoadingSOEvent;  // the level-ready channel
    Ref<PlayableDirector> introDirector;
    Ref<PlayerController> player;  // unset: the hero of the intro's own scene
    TutorialPhaseName tutorialPhaseToActivateAfterIntro = TutorialPhaseName::none;
    std::vector<UIElementName> conflictingUIElements;

    bool IsIntroPlaying() const { return sceneIsLoaded; }

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnSceneLoaded();
    void FinishIntro();
    PlayerController* FindSceneHero() const;

    Ref<IGameUIController> gameUIController;
    Ref<ITutorialManager> tutorialManager;
    bool introWasPlayed = false;
    bool sceneIsLoaded = false;
    bool subscribed = false;
};

}  // namespace sky
