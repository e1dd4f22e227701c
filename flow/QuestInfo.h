#pragma once
// A quest asset: its tasks, rewards, what it unlocks, how it starts, the
// camera hint, whether it wins the level, whether it repeats and where the
// hero stands while it is current. Quests are compared by `id` everywhere.
#include <array>
#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "flow/ActivationType.h"
#include "flow/DropType.h"
#include "flow/DropUnit.h"
#include "flow/QuestTask.h"
#include "flow/QuestTaskType.h"
#include "ui/UIElementName.h"

namespace sky {

class QuestInfo : public DataAsset {
public:
    // The task kinds an event may advance without a parameter, in this order.
    static constexpr std::array<QuestTaskType, 12> QuestTasksWithoutParam = {
        QuestTaskType::MoveToPoint,      QuestTaskType::ClearTerrain,  QuestTaskType::InteractTask,
        QuestTaskType::UpgradePlayer,    QuestTaskType::Build,         QuestTaskType::HideInStealth,
        QuestTaskType::KillByBarrel,     QuestTaskType::SpendMoney,    QuestTaskType::OpenAchievements,
        QuestTaskType::OpenUpgrades,     QuestTaskType::HookPoint,     QuestTaskType::MoveTheCube,
    };
    static bool IsTaskWithoutParam(QuestTaskType type);

    static void Describe(TypeBuilder<QuestInfo>& t);

    std::string id;
    std::string questName;
    std::string questDescription;
    std::vector<QuestTask> questTasks;
    std::vector<DropUnit> rewardsList;
    int bonus = 0;                             // shown by the mission result screen
    std::vector<DropType> resourcesToUnlock;   // placed loot of these types stays hidden until this quest is done
    float newDifficultyScale = 1.0f;           // the enemies' power scale once it completes
    std::vector<UIElementName> uiElementToUnlock;
    ActivationType meansOfActivation = ActivationType::Auto;
    Vector3 cameraHintMovePosition;
    bool showCompletionScreen = true;          // completing it wins the level
    bool isLoopable = true;                    // false: skipped on later passes once completed
    int currencyCheckAmount = 0;               // above 0: the start event reports "enough_money"
    Vector3 playerRespawnPosition{394.429f, 1.27f, -7.76f};
    Vector3 playerRespawnRotation{0.0f, 142.0f, 0.0f};  // Euler degrees

    // Run time: the quest service's live progress list while the quest is initialised.
    std::vector<int> CurrentQuestProgress;

    const std::string& ID() const { return id; }
    const std::string& QuestName() const { return questName; }
    const std::string& QuestDescription() const { return questDescription; }
    const std::vector<DropUnit>& RewardsList() const { return rewardsList; }
    int Bonus() const { return bonus; }
    const std::vector<DropType>& ResoucesToUnlock() const { return resourcesToUnlock; }
    const std::vector<QuestTask>& QuestTasks() const { return questTasks; }
    ActivationType MeansOfActivation() const { return meansOfActivation; }
    const Vector3& CameraHintMovePosition() const { return cameraHintMovePosition; }
    const std::vector<UIElementName>& UIElementToUnlock() const { return uiElementToUnlock; }
    int Analytics_CurrencyCheckAmount() const { return currencyCheckAmount; }
    float NewDifficultyScale() const { return newDifficultyScale; }
    bool ShowCompletionScreen() const { return showCompletionScreen; }
    bool IsLoopable() const { return isLoopable; }
    Vector3 GetPlayerSpawnPoint() const { return playerRespawnPosition; }
    Quaternion GetPlayerSpawnRotation() const { return Quaternion::Euler(playerRespawnRotation); }
};

}  // namespace sky
