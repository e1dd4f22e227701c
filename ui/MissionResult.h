#pragma once
// The mission-result screen, shown before the victory screen when the
// finished quest carries a coin bonus: a strip of the quest chain with the
// finished quest marked, the bonus, a slider swinging across multiplier
// cells and a multiply button that, after a rewarded ad, pays the bonus
// times the cell under the slider; the no-thanks button pays the plain
// bonus. The bonus is paid once per showing; then a coin flies and the
// screen hides itself and runs the action it was shown with. Its slider and
// timers count real time (it runs paused); the ad availability tick counts
// game time.
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/PrefabTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Color.h"
#include "framework/SlowUpdateProc.h"
#include "ui/BonusMultiplier.h"

namespace sky {

class GameObject;
class IAdsManager;
class IGameController;
class IQuestsManager;
class MissionResultFlyingMoneyController;
class QuestInfo;
class Slider;
class Text;
class Transform;

class MissionResult : public MonoBehaviour {
public:
    static constexpr const char* RewardName = "MissionResultBonus";
    static constexpr float SelectedCellScale = 1.3f;
    static constexpr float RewardCloseDelay = 0.1f;  // real-time seconds
    static constexpr float AdCheckPeriod = 1.0f;     // game-time seconds

    static void Describe(TypeBuilder<MissionResult>& t);

    Ref<Slider> slider;
    float sliderSpeed = 2.0f;
    float timerButtonAppearanceMax = 2.0f;
    float timerMissionResultClosingMax = 1.0f;
    std::vector<Ref<BonusMultiplier>> bonusMultipliers;
    Ref<GameObject> noThanksButton;
    Ref<GameObject> multiplyButtonsContainer;
    Ref<GameObject> multiplyActiveButton;
    Ref<GameObject> multiplyNonActiveButton;
    Ref<Text> bonusTotalCountText;
    Ref<GameObject> softCurrencyHolder;
    Ref<MissionResultFlyingMoneyController> flyingMoneyController;
    Ref<Transform> progressBack;
    PrefabTemplate<GameObject> questSegmentPrefab;
    Color completedQuestColor = Color(0.3f, 0.75f, 0.35f, 1.0f);
    Color lastQuestColor = Color(1.0f, 0.78f, 0.24f, 1.0f);
    Color nonCompletedQuestColor = Color(0.25f, 0.28f, 0.36f, 1.0f);

    // The finished quest: its bonus is what the screen pays.
    void SetQuestInfo(QuestInfo* info);
    void ShowMissionResultScreen(Callback<> onClosed);
    // Multiply: a rewarded ad, then the multiplied bonus.
    void ShowRewardAds();
    // Pays the bonus (once per showing), flies a coin and starts the closing timer.
    void Close();
    // The ad ended without a reward: the slider swings again.
    void OnDismiss();
    int GetBonusValue() const { return bonus; }

    // The cell under a slider value: truncated, clamped to the cells.
    int CellAt(float value) const;
    bool isSliding() const { return isSlidingAvailable; }
    bool isPaid() const { return paid_; }
    const std::vector<Ref<GameObject>>& segments() const { return questsSegmentsContainer; }

protected:
    void Update() override;

private:
    void CheckAds();
    Routine RewardRoutine();
    void SetMultiplyButtonsShown(bool shown);
    void HideScreen();
    void ShowBonus();

    Ref<IAdsManager> adsManager;
    Ref<IQuestsManager> questsManager;
    Ref<IGameController> gameController;

    Callback<> onScreenClosed;
    std::optional<SlowUpdateProc> checkAdsProc;
    bool forward = false;
    bool isSlidingAvailable = true;
    Ref<QuestInfo> questInfo;
    int bonus = 0;
    bool isBonusCalculated = false;
    float timerButtonAppearance = 0.0f;
    bool buttonAppeared = false;
    float timerMissionResultClosing = 0.0f;
    bool closeMissionResult = false;
    bool isInit = false;
    std::vector<Ref<GameObject>> questsSegmentsContainer;
    // The bonus was paid in this showing: no second payment until it hides.
    bool paid_ = false;
};

}  // namespace sky
