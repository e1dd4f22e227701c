#pragma once
// The achievements screen: the current tier of every chain whose reward is
// not taken yet, the highest progress fraction first. Rebuilt and paused at
// every showing; hiding it tells the quest service the screen was visited,
// then resumes. Close it by switching its object off.
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/PrefabTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "ui/AchievementSlot.h"

namespace sky {

class IAchievementManager;
class IPauseManager;
class IQuestsManager;
class Transform;

class AchievementsScreen : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<AchievementsScreen>& t);

    Ref<Transform> achievementsList;
    PrefabTemplate<AchievementSlot> slotPrefab;

    void AddAchievementSlot(AchievementInfo* info, int siblingIndex);
    void ClearSlots();
    // Lists the current tiers ascending by fraction (stable; a fraction that
    // is not a number counts as 1), each added at the top.
    void FillSlots();
    // The row's tier is rewarded: its next tier takes the row's place.
    void OnAchievementRewardEarned(AchievementSlot* slot);

    struct Row {
        Ref<AchievementSlot> slot;
        Ref<AchievementInfo> info;
    };
    const std::vector<Row>& Slots() const { return slots; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<IAchievementManager> achievementManager;
    Ref<IQuestsManager> questsManager;
    Ref<IPauseManager> pauseManager;
    std::vector<Row> slots;
};

}  // namespace sky
