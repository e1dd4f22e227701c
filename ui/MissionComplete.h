#pragma once
// The victory screen: shown paused after a won quest, it fills a bar with
// the stars collected toward the next reward of the star track, then closes
// by itself; Next skips to the end of the fill, a second Next closes at once.
// Closing restores the HUD from the panel state, resumes the game and shows
// the current quest again. Its animation counts real time.
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class AnalyticsManager;
class IDropManager;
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
    static constexpr float CloseDelay = 2.0f;  // real-time seconds after the fill
    static constexpr const char* UnlockTitle = "Unlock ability!";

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

    // (stars - last) / (need - last) in single precision; 1 when the two
    // needs leave no room between them.
    static float Progress(int stars, int lastNeed, int nextNeed);
    // The percentage label's text for a fill: the whole percent not above it.
    static std::string PercentText(float fill);

    int nextButtonClicks() const { return numberOnNextButtonClicks; }
    const std::string& rewardName() const { return lastRewardName; }

private:
    Routine RewardRoutine(float progress);
    void ShowFill(float fill);

    Ref<IGameUIController> gameUIController;
    Ref<IGameController> gameController;
    Ref<IDropManager> dropManager;
    Ref<IPauseManager> pauseManager;
    Ref<AnalyticsManager> analyticsManager;

    int numberOnNextButtonClicks = 0;
    float fillAmount = 0.0f;
    float twoSecondsToWait = 0.0f;
    std::string lastRewardName;
    // The fill time the first Next click jumps to.
    float missionCompletePrecentage = 1.0f;
};

}  // namespace sky
