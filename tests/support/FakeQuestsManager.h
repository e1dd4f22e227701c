#pragma once
// A quest service for tests: counts the events it hears by operation name.
#include <map>
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"
#include "flow/IQuestsManager.h"

namespace sky::test {

class FakeQuestsManager : public MonoBehaviour, public virtual IQuestsManager {
public:
    static void Describe(TypeBuilder<FakeQuestsManager>& t) { t.Base<MonoBehaviour>(); }

    std::map<std::string, int> events;

    void SkipAllQuests() override { Count("SkipAllQuests"); }
    Ref<QuestInfo> GetCurrentQuestInfo() const override { return {}; }
    const std::vector<AbTestBranchingQuests>& GetBranchingQuestsForAbTest() const override { return groups_; }
    const std::vector<Ref<QuestInfo>>& GetAllQuestsList() const override { return chain_; }
    std::vector<Ref<QuestInfo>> GetFutureQuestsList() const override { return {}; }
    bool IsQuestCompleted(const std::string&) const override { return false; }
    void OnEnemyKilled(PatrollingBot*) override { Count("OnEnemyKilled"); }
    void OnBotGetUp(PatrollingBot*) override { Count("OnBotGetUp"); }
    void OnEnvironmentDestroyed(const std::string&) override { Count("OnEnvironmentDestroyed"); }
    void OnVehicleDestroyed(const std::string&) override { Count("OnVehicleDestroyed"); }
    void OnResourceGathered(DropType, int) override { Count("OnResourceGathered"); }
    void OnResourceTraded(DropType, int) override { Count("OnResourceTraded"); }
    void OnTerrainCleared() override { Count("OnTerrainCleared"); }
    void OnBuildingBuilt() override { Count("OnBuildingBuilt"); }
    void OnPlayerUpgraded() override { Count("OnPlayerUpgraded"); }
    void OnPuzleSolved(const std::string&) override { Count("OnPuzleSolved"); }
    void OnHookPointReached() override { Count("OnHookPointReached"); }
    void OnAchievementsScreenOpened() override { Count("OnAchievementsScreenOpened"); }
    void OnUpgradesScreenOpened() override { Count("OnUpgradesScreenOpened"); }
    void OnAreaReached(const std::string&) override { Count("OnAreaReached"); }
    void OnToolEarned(MagicSchool) override { Count("OnToolEarned"); }
    void OnToolEquipped(MagicSchool) override { Count("OnToolEquipped"); }
    void OnToolUsed(MagicSchool) override { Count("OnToolUsed"); }
    void OnStealthTimePassed(int) override { Count("OnStealthTimePassed"); }
    void OnKillByBarrel() override { Count("OnKillByBarrel"); }
    void OnMoneySpent(int) override { Count("OnMoneySpent"); }
    void OnHeldObject(const std::string&) override { Count("OnHeldObject"); }
    void OnGiveObject(const std::string&) override { Count("OnGiveObject"); }
    void OnThrownObject(const std::string&) override { Count("OnThrownObject"); }
    void Init() override { Count("Init"); }
    void GetQuestRewards() override { Count("GetQuestRewards"); }
    void OnStartQuestButtonClick() override { Count("OnStartQuestButtonClick"); }
    void PointAtQuestTarget() override { Count("PointAtQuestTarget"); }
    bool HasActiveQuest() const override { return false; }
    void OnMoveToPointQuestIncrease(int) override { Count("OnMoveToPointQuestIncrease"); }
    void OnInteractQuestIncrease(int) override { Count("OnInteractQuestIncrease"); }
    void CompleteQuestForced() override { Count("CompleteQuestForced"); }
    void ForceAbTestQuestsUpdate(int, int) override { Count("ForceAbTestQuestsUpdate"); }
    bool IsCurrentQuestTaskCompleted(QuestTaskType) const override { return false; }
    void OnCubeMoveQuestIncrease(int) override { Count("OnCubeMoveQuestIncrease"); }

private:
    void Count(const std::string& name) { ++events[name]; }
    std::vector<AbTestBranchingQuests> groups_;
    std::vector<Ref<QuestInfo>> chain_;
};

}  // namespace sky::test
