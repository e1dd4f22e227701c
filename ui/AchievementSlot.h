#pragma once
// One row of the achievements screen: the current tier of a chain with its
// progress and, once complete, the button that takes its rewards.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class AchievementInfo;
class AchievementsScreen;
class Button;
class ContentSizeFitter;
class IAchievementManager;
class IDropManager;
class IGameController;
class IGameUIController;
class Image;
class Text;

class AchievementSlot : public MonoBehaviour {
public:
    static constexpr const char* InventoryFullText = "INVENTORY FULL!";

    static void Describe(TypeBuilder<AchievementSlot>& t);

    Ref<Image> icon;
    Ref<Text> titleLabel;
    Ref<Text> descLabel;
    Ref<Text> rewardLabel;
    Ref<ContentSizeFitter> costSizeFitter;
    Ref<Image> progressBar;
    Ref<Text> progressLabel;
    Ref<Button> rewardButton;

    void SetInfo(AchievementInfo* info, AchievementsScreen* screen);
    // Reward amount, progress text and bar, and the button while complete.
    // A tier that needs nothing shows "0/0" with a full bar.
    void RefreshState();
    bool IsCompleted() const;
    // The rewards, then the screen replaces the row with the next tier.
    void OnGetRewardButtonClick();
    // Coins and gems in full; items up to the free room read once before
    // the loop, the rest dropped at the hero with "INVENTORY FULL!".
    void GetRewards();

    AchievementInfo* Info() const { return achievementInfo.Get(); }

private:
    void InjectIfEmpty();

    Ref<IGameController> gameController;
    Ref<IGameUIController> uiController;
    Ref<IDropManager> dropManager;
    Ref<IAchievementManager> achievementsManager;
    Ref<AchievementsScreen> achievementsScreen;
    Ref<AchievementInfo> achievementInfo;
};

}  // namespace sky
