#pragma once
// One tier of an achievement chain: its tasks, its rewards and the next,
// harder tier. The stored progress is keyed by `id`.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/UiFieldCodecs.h"
#include "flow/DropUnit.h"
#include "flow/QuestTask.h"

namespace sky {

class Sprite;

class AchievementInfo : public DataAsset {
public:
    // Refuses a chain that comes back to a tier it passed.
    static void Describe(TypeBuilder<AchievementInfo>& t);

    std::string id;
    std::string title;        // shown to the player and sent to analytics
    std::string description;
    std::shared_ptr<Sprite> icon;
    std::vector<QuestTask> tasks;
    std::vector<DropUnit> rewardsList;  // granted by the achievements screen
    Ref<AchievementInfo> nextTierAchievement;

    // Run time, set by the achievements screen; never stored.
    bool RewardTaken = false;

    const std::string& ID() const { return id; }
    const std::shared_ptr<Sprite>& Icon() const { return icon; }
    const std::string& Title() const { return title; }
    const std::string& Description() const { return description; }
    const std::vector<DropUnit>& RewardsList() const { return rewardsList; }
    const std::vector<QuestTask>& Tasks() const { return tasks; }
    const Ref<AchievementInfo>& NextTierAchievement() const { return nextTierAchievement; }
    // The sum of the tasks' needed amounts.
    int GetNeededProgress() const;
    // Whether following nextTierAchievement from here meets a tier twice.
    bool ChainHasCycle() const;
};

}  // namespace sky
