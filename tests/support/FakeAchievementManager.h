#pragma once
// An achievement service for tests: records every event it is passed,
// "IncrementAchievementProgress(type, amount, detail)" with the detail as
// text ("-" for none); the queries answer nothing.
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"
#include "flow/IAchievementManager.h"
#include "tests/support/CallLog.h"
#include "tests/support/QuestTaskParamText.h"

namespace sky::test {

class FakeAchievementManager : public MonoBehaviour, public virtual IAchievementManager {
public:
    static void Describe(TypeBuilder<FakeAchievementManager>& t) { t.Base<MonoBehaviour>(); }

    CallLog log;

    const std::vector<Ref<AchievementInfo>>& GetAchievements() const override { return achievements_; }
    int GetAchievementTiersCount(const AchievementInfo*) const override { return 0; }
    int GetCurrentAchievementTier(AchievementInfo*, Ref<AchievementInfo>& tier) const override {
        tier = {};
        return 0;
    }
    void IncrementAchievementProgress(QuestTaskType taskType, int amount, const QuestTaskParam& param) override {
        log.Add("IncrementAchievementProgress", taskType, amount, ParamText(param));
    }
    int GetAchievementFullProgress(const AchievementInfo*) const override { return 0; }
    float GetAchievementProgressPercentage(const AchievementInfo*) const override { return 0.0f; }
    bool CheckAchievementCompletion(const AchievementInfo*) const override { return false; }

private:
    std::vector<Ref<AchievementInfo>> achievements_;
};

}  // namespace sky::test
