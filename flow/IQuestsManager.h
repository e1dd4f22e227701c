/*
 * Lets gameplay code report what happened without knowing which quest counts it, and lets screens
 * and helpers ask where the chain stands. Reports come in as names, drop types, schools, bots or
 * amounts; the const queries answer without changing the service through this interface.
 * InteractQuestHelper, for one, holds the service in an injected Ref and reports a finished
 * interaction through it.
 */
#pragma once
// The quest service: one operation per countable game event, plus the
// chain queries. Events never report failure. Operations in slot order.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "flow/AbTestBranchingQuests.h"
#include "flow/DropType.h"
#include "flow/QuestTaskType.h"
#include "framework/IBean.h"

namespace sky {

// The fixed underlying type makes this a complete type, so schools can be passed by value without
// the hero header. It must match every other declaration of the enum.
enum class MagicSchool : int;
class PatrollingBot;
class QuestInfo;

// The base is virtual, so a class that implements several services this way holds a single IBean.
class IQuestsManager : public virtual IBean {
public:
    virtual void SkipAllQuests() = 0;
    virtual Ref<QuestInfo> GetCurrentQuestInfo() const = 0;
    virtual const std::vector<AbTestBranchingQuests>& GetBranchingQuestsForAbTest() const = 0;
    // The chain itself.
    virtual const std::vector<Ref<QuestInfo>>& GetAllQuestsList() const = 0;
    // A new list: the quests after the current one.
    virtual std::vector<Ref<QuestInfo>> GetFutureQuestsList() const = 0;
    virtual bool IsQuestCompleted(const std::string& questID) const = 0;
    virtual void OnEnemyKilled(PatrollingBot* bot) = 0;
    virtual void OnBotGetUp(PatrollingBot* bot) = 0;
    virtual void OnEnvironmentDestroyed(const std::string& environmentName) = 0;
    virtual void OnVehicleDestroyed(const std::string& vehicleName) = 0;
    virtual void OnResourceGathered(DropType resType, int amount) = 0;
    virtual void OnResourceTraded(DropType resType, int amount) = 0;
    virtual void OnTerrainCleared() = 0;
    virtual void OnBuildingBuilt() = 0;
    virtual void OnPlayerUpgraded() = 0;
    virtual void OnPuzleSolved(const std::string& puzzleType) = 0;
    virtual void OnHookPointReached() = 0;
    virtual void OnAchievementsScreenOpened() = 0;
    virtual void OnUpgradesScreenOpened() = 0;
    virtual void OnAreaReached(const std::string& areaName) = 0;
    virtual void OnToolEarned(MagicSchool toolType) = 0;
    virtual void OnToolEquipped(MagicSchool toolType) = 0;
    virtual void OnToolUsed(MagicSchool toolType) = 0;
    // Takes whole minutes: 1.5 would be cut to 1, so a caller that measures seconds has to gather
    // full minutes first.
    virtual void OnStealthTimePassed(int minutes) = 0;
    virtual void OnKillByBarrel() = 0;
    virtual void OnMoneySpent(int amount) = 0;
    virtual void OnHeldObject(const std::string& holdableObjectName) = 0;
    virtual void OnGiveObject(const std::string& holdableObjectHolderName) = 0;
    virtual void OnThrownObject(const std::string& holdableObjectName) = 0;
    virtual void Init() = 0;
    virtual void GetQuestRewards() = 0;
    virtual void OnStartQuestButtonClick() = 0;
    virtual void PointAtQuestTarget() = 0;
    virtual bool HasActiveQuest() const = 0;
    // The argument of OnMoveToPointQuestIncrease, OnInteractQuestIncrease and
    // OnCubeMoveQuestIncrease is ignored: each event counts 1.
    virtual void OnMoveToPointQuestIncrease(int i) = 0;
    // Passing 5 still counts as one interaction; three interactions need three calls.
    virtual void OnInteractQuestIncrease(int i) = 0;
    virtual void CompleteQuestForced() = 0;
    // Both indices are plain ints, so swapped arguments still compile: the test comes first, then
    // the branch.
    virtual void ForceAbTestQuestsUpdate(int indexQuestAbTest, int indexBranchQuest) = 0;
    virtual bool IsCurrentQuestTaskCompleted(QuestTaskType questTaskType) const = 0;
    virtual void OnCubeMoveQuestIncrease(int i) = 0;
};

}  // namespace sky
