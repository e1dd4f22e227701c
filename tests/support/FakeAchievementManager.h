#pragma once
// An achievement service for tests: records every event it is passed,
// "IncrementAchievementProgress(type, amount, detail)" with the detail as
// text ("-" for none), and answers for the chains it is given (heads in
// `achievements`): a tier's full progress is the one set in `progress`
// (0 otherwise), it is complete when that reaches its needed progress, its
// fraction is progress over needed as a float (0 needed gives NaN, as the
// plain division does) unless set in `fractions`, and the current tier
// walks past complete, rewarded tiers as the real service does.
#include <map>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"
#include "flow/AchievementInfo.h"
#include "flow/IAchievementManager.h"
#include "tests/support/CallLog.h"
#include "tests/support/QuestTaskParamText.h"

namespace sky::test {

class FakeAchievementManager : public MonoBehaviour, public virtual IAchievementManager {
public:
    static void Describe(TypeBuilder<FakeAchievementManager>& t) { t.Base<MonoBehaviour>(); }

    CallLog log;
    std::vector<Ref<AchievementInfo>> achievements;
    std::map<const AchievementInfo*, int> progress;
    std::map<const AchievementInfo*, float> fractions;

    const std::vector<Ref<AchievementInfo>>& GetAchievements() const override { return achievements; }
    int GetAchievementTiersCount(const AchievementInfo* tier) const override {
        int count = 0;
        for (; tier && count < 1000; tier = tier->nextTierAchievement.Get()) ++count;
        return count;
    }
    int GetCurrentAchievementTier(AchievementInfo* achievement, Ref<AchievementInfo>& tier) const override {
        int passed = 0;
        AchievementInfo* at = achievement;
        while (at && at->nextTierAchievement && at->RewardTaken && CheckAchievementCompletion(at) && passed < 1000) {
            at = at->nextTierAchievement.Get();
            ++passed;
        }
        tier = Ref<AchievementInfo>(at);
        return passed;
    }
    void IncrementAchievementProgress(QuestTaskType taskType, int amount, const QuestTaskParam& param) override {
        log.Add("IncrementAchievementProgress", taskType, amount, ParamText(param));
    }
    int GetAchievementFullProgress(const AchievementInfo* tier) const override {
        const auto it = progress.find(tier);
        return it == progress.end() ? 0 : it->second;
    }
    float GetAchievementProgressPercentage(const AchievementInfo* tier) const override {
        if (const auto it = fractions.find(tier); it != fractions.end()) return it->second;
        if (!tier) return 0.0f;
        return static_cast<float>(GetAchievementFullProgress(tier)) / static_cast<float>(tier->GetNeededProgress());
    }
    bool CheckAchievementCompletion(const AchievementInfo* tier) const override {
        return tier && GetAchievementFullProgress(tier) >= tier->GetNeededProgress();
    }
};

}  // namespace sky::test
