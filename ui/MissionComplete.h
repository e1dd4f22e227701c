#pragma once
// The victory screen: shown paused after a won quest, it closes with its
// Next button, restores the HUD from the panel state and resumes the game
// in the same level.
//
// First cut: showing, hiding and closing. The star-track progress, its fill
// animation and the self-closing timer complete this class in place.
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class AnalyticsManager;
class IGameController;
class IGameUIController;
class Image;
class IPauseManager;
class PlayableDirector;
class Text;
class TheWayScreen;

class MissionComplete : public MonoBehaviour {
public:
    static constexpr float ProgressFillTime = 1.5f;

    static void Describe(TypeBuilder<MissionComplete>& t);

    Ref<Text> rewardProgressLabel;
    Ref<Text> titleLabel;
    Ref<Image> rewardProgressFill;
    Ref<Image> rewardImage;
    Ref<TheWayScreen> theWayScreen;
    Ref<PlayableDirector> director;

    // At every level load: services filled, the Next counter back to 0.
    void Init();
    void Hide();
    void ShowVictoryScreen();
    void OnNextButtonClick();
    // Hides the screen, restores the HUD, reports "show_reward", resumes.
    void CloseVictoryScreen();

    int nextButtonClicks() const { return numberOnNextButtonClicks; }

private:
    Ref<IGameUIController> gameUIController;
    Ref<IGameController> gameController;
    Ref<IPauseManager> pauseManager;
    Ref<AnalyticsManager> analyticsManager;

    int numberOnNextButtonClicks = 0;
    std::string lastRewardName;
};

}  // namespace sky
