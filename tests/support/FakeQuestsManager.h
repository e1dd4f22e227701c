/*
 * Events and queries take separate paths here. Nearly all the event and command methods do nothing
 * but go through one private helper, which raises a per-name counter and appends the same call to
 * the log, so the two records agree unless a test edits one of them. Queries read public fields
 * that the test fills beforehand and leave no trace in either record. No event changes an answer:
 * after a forced completion or a skip, the current quest, the active flag and the completed sets
 * are as the test left them.
 */
#pragma once
// A quest service for tests: counts the events it hears by operation name
// and records each with its arguments, in order (a forced A/B choice with
// its group and branch); answers the current quest and the A/B groups it is
// given, the chain it is given, whether a quest is active and which task
// kinds of it are complete.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"
#include "flow/IQuestsManager.h"
#include "hero/MagicSchool.h"
#include "tests/support/CallLog.h"

namespace sky::test {

class FakeQuestsManager : public MonoBehaviour, public virtual IQuestsManager {
public:
    static void Describe(TypeBuilder<FakeQuestsManager>& t) { t.Base<MonoBehaviour>(); }

    // A name appears here only after its first call. Reading with operator[] inserts a zero entry,
    // so use find or contains when the whole map is to be compared.
    std::map<std::string, int> events;
    CallLog log;
    Ref<QuestInfo> currentQuest;
    std::vector<AbTestBranchingQuests> groups;
    std::vector<Ref<QuestInfo>> chain;
    bool activeQuest = false;
    std::set<QuestTaskType> completedTaskTypes;

    void SkipAllQuests() override { Count("SkipAllQuests"); }
    Ref<QuestInfo> GetCurrentQuestInfo() const override { return currentQuest; }
    const std::vector<AbTestBranchingQuests>& GetBranchingQuestsForAbTest() const override { return groups; }
    const std::vector<Ref<QuestInfo>>& GetAllQuestsList() const override { return chain; }
    // Empty whatever `chain` holds, so code that walks the quests to come finds none.
    std::vector<Ref<QuestInfo>> GetFutureQuestsList() const override { return {}; }
    // No method fills this set, CompleteQuestForced included; the test inserts the ids, which must
    // match exactly.
    std::set<std::string> completedQuests;  // IsQuestCompleted answers these
    bool IsQuestCompleted(const std::string& id) const override { return completedQuests.contains(id); }
    // The bot is dropped and never dereferenced, so null is fine, but the log cannot tell which
    // bot was killed.
    void OnEnemyKilled(PatrollingBot*) override { Count("OnEnemyKilled"); }
    void OnBotGetUp(PatrollingBot*) override { Count("OnBotGetUp"); }
    // The counter key is the operation alone: destroying "a" and then "b" gives a count of 2 under
    // one key, and only the log keeps the names apart.
    void OnEnvironmentDestroyed(const std::string& name) override { Count("OnEnvironmentDestroyed", name); }
    void OnVehicleDestroyed(const std::string& name) override { Count("OnVehicleDestroyed", name); }
    // The counter counts calls, not units: gathering 5 and then 3 leaves it at 2, with both
    // amounts in the log.
    void OnResourceGathered(DropType resType, int amount) override { Count("OnResourceGathered", resType, amount); }
    void OnResourceTraded(DropType resType, int amount) override { Count("OnResourceTraded", resType, amount); }
    void OnTerrainCleared() override { Count("OnTerrainCleared"); }
    void OnBuildingBuilt() override { Count("OnBuildingBuilt"); }
    void OnPlayerUpgraded() override { Count("OnPlayerUpgraded"); }
    void OnPuzleSolved(const std::string& puzzleType) override { Count("OnPuzleSolved", puzzleType); }
    void OnHookPointReached() override { Count("OnHookPointReached"); }
    void OnAchievementsScreenOpened() override { Count("OnAchievementsScreenOpened"); }
    void OnUpgradesScreenOpened() override { Count("OnUpgradesScreenOpened"); }
    void OnAreaReached(const std::string& areaName) override { Count("OnAreaReached", areaName); }
    void OnToolEarned(MagicSchool school) override { Count("OnToolEarned", school); }
    void OnToolEquipped(MagicSchool school) override { Count("OnToolEquipped", school); }
    void OnToolUsed(MagicSchool school) override { Count("OnToolUsed", school); }
    void OnStealthTimePassed(int minutes) override { Count("OnStealthTimePassed", minutes); }
    void OnKillByBarrel() override { Count("OnKillByBarrel"); }
    void OnMoneySpent(int amount) override { Count("OnMoneySpent", amount); }
    void OnHeldObject(const std::string& name) override { Count("OnHeldObject", name); }
    void OnGiveObject(const std::string& name) override { Count("OnGiveObject", name); }
    void OnThrownObject(const std::string& name) override { Count("OnThrownObject", name); }
    void Init() override { Count("Init"); }
    void GetQuestRewards() override { Count("GetQuestRewards"); }
    void OnStartQuestButtonClick() override { Count("OnStartQuestButtonClick"); }
    void PointAtQuestTarget() override { Count("PointAtQuestTarget"); }
    // Independent of `currentQuest`: setting one does not set the other, so a test that needs both
    // must assign both.
    bool HasActiveQuest() const override { return activeQuest; }
    void OnMoveToPointQuestIncrease(int i) override { Count("OnMoveToPointQuestIncrease", i); }
    void OnInteractQuestIncrease(int i) override { Count("OnInteractQuestIncrease", i); }
    void CompleteQuestForced() override { Count("CompleteQuestForced"); }
    void ForceAbTestQuestsUpdate(int group, int branch) override { Count("ForceAbTestQuestsUpdate", group, branch); }
    // Looks only at the task kind, so the answer stays the same when `currentQuest` is swapped.
    bool IsCurrentQuestTaskCompleted(QuestTaskType type) const override { return completedTaskTypes.contains(type); }
    void OnCubeMoveQuestIncrease(int i) override { Count("OnCubeMoveQuestIncrease", i); }

private:
    // The arguments are passed on unchanged, so a new event may carry any types that CallLog::Add
    // accepts.
    template <class... A>
    void Count(const std::string& name, const A&... args) {
        // A missing key starts at zero, so the first call yields 1.
        ++events[name];
        log.Add(name, args...);
    }
};

}  // namespace sky::test
