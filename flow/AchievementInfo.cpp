/*
 * Describes an achievement tier for loading, sums what its tasks need and finds chains that loop.
 * The loop test backs the Check in Describe.
 */
#include "flow/AchievementInfo.h"

#include <unordered_set>

namespace sky {

void AchievementInfo::Describe(TypeBuilder<AchievementInfo>& t) {
    t.Base<DataAsset>();
    t.Field("id", &AchievementInfo::id);
    t.Field("title", &AchievementInfo::title);
    t.Field("description", &AchievementInfo::description);
    t.Field("icon", &AchievementInfo::icon);
    t.Field("tasks", &AchievementInfo::tasks);
    t.Field("rewardsList", &AchievementInfo::rewardsList);
    t.Field("nextTierAchievement", &AchievementInfo::nextTierAchievement);
    t.Check([](const AchievementInfo& a) {
        return a.ChainHasCycle()
                   ? Refusal{"nextTierAchievement", "must not lead back to a tier of the same chain"}
                   : Refusal{};
    });
}

int AchievementInfo::GetNeededProgress() const {
    // A tier without tasks gives 0, which AchievementManager treats as fully done.
    int sum = 0;
    for (const QuestTask& task : tasks) sum += task.neededAmount;
    return sum;
}

bool AchievementInfo::ChainHasCycle() const {
    // Starting with `this` catches a tier that names itself; in A, B, C, B the second B fails to
    // insert.
    std::unordered_set<const AchievementInfo*> seen{this};
    for (const AchievementInfo* tier = nextTierAchievement.Get(); tier; tier = tier->nextTierAchievement.Get())
        if (!seen.insert(tier).second) return true;
    return false;
}

}  // namespace sky
