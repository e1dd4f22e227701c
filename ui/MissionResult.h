#pragma once
// The mission-result screen: shown before the victory screen when the
// finished quest carries a coin bonus; it pays the bonus (multiplied after a
// rewarded ad) and, when it hides, runs the action it was shown with.
//
// First cut: the bonus, showing, and the plain payout that closes it. The
// quest strip, the multiplier slider and the ad complete this class in place.
#include "engine/core/Callback.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class IGameController;
class QuestInfo;

class MissionResult : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<MissionResult>& t);

    // Coins to pay, the finished quest's bonus.
    int bonus = 0;

    // The finished quest (its bonus is read once quest records exist).
    void SetQuestInfo(QuestInfo* info);
    void ShowMissionResultScreen(Callback<> onClosed);
    // Pays the bonus, hides the screen and runs the action.
    void Close();
    int GetBonusValue() const { return bonus; }

private:
    Ref<IGameController> gameController;
    Callback<> onScreenClosed;
};

}  // namespace sky
