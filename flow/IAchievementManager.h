#pragma once
// The achievement service: chains of tiers fed with the same events as the
// quests. Operations in slot order; tiers are passed in and handed out as
// the authored assets.
#include <vector>

#include "engine/core/Ref.h"
#include "flow/QuestTaskParam.h"
#include "flow/QuestTaskType.h"
#include "framework/IBean.h"

namespace sky {

class AchievementInfo;

class IAchievementManager : public virtual IBean {
public:
    // The first tier of every chain, in display order.
    virtual const std::vector<Ref<AchievementInfo>>& GetAchievements() const = 0;
    // Tiers from this one to the end of its chain, this one included.
    virtual int GetAchievementTiersCount(const AchievementInfo* achievement) const = 0;
    // Walks past the tiers that are complete and rewarded: the number passed,
    // and the tier reached in `currentTierAchievement` (the last tier when
    // every tier is passed).
    virtual int GetCurrentAchievementTier(AchievementInfo* achievement,
                                          Ref<AchievementInfo>& currentTierAchievement) const = 0;
    // Advances the matching task of every tier of every chain.
    virtual void IncrementAchievementProgress(QuestTaskType taskType, int amount, const QuestTaskParam& param) = 0;
    // The sum of the tier's stored entries; 0 without a state.
    virtual int GetAchievementFullProgress(const AchievementInfo* achievement) const = 0;
    // Full progress over needed progress, 0 to 1.
    virtual float GetAchievementProgressPercentage(const AchievementInfo* achievement) const = 0;
    // Every stored entry has reached its task's needed amount.
    virtual bool CheckAchievementCompletion(const AchievementInfo* achievement) const = 0;
};

}  // namespace sky
