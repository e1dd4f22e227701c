#pragma once
// The quest service, a bean of "LoadingScene" alive for the whole run. It
// runs one ordered chain of quests with exactly one current quest: after
// each frame's updates it decides whether the next quest may start (at once,
// or when the player presses the start button), keeps the quest clock,
// points the HUD at the targets of the open tasks, completes the quest when
// every task is done, grants the rewards, unlocks loot and screen elements,
// raises the enemies' power and moves on after a short camera view. Past the
// last quest the chain continues from `repeatingChainStartIdx` and the level
// reloads. Every countable game event is one call here; it advances the
// first matching task of the active quest and passes the event on to the
// achievements.
//
// Stored: "currentQuest", "currentQuestProgress" ("0,3,1"), "totalQuestCount",
// "nonLoopedCompletedQuests" (ids joined by ";") and one "abTestUpdateQuest<N>"
// per A/B group (the chosen alternative, -1 for none). Bad stored values are
// logged and replaced (an unreadable progress text or an index outside the
// chain is kept as "<key>.bak"; a progress list of another length is a zero
// list, entries are clamped; a branch index outside its group is drawn again).
//
// The class is split by concern: QuestsManager.cpp (lifecycle, the chain),
// QuestsManager_Progress.cpp (events, task progress, pointers),
// QuestsManager_Storage.cpp (stored keys, the quest count, A/B groups, the wipe).
//
// Every service it calls may be missing (a subsystem not loaded): calls are
// guarded and skipped; without a tutorial nothing holds the chain back, and
// without a camera in the level the completion view and the camera hint are
// skipped.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeBuilder.h"
#include "flow/AbTestBranchingQuests.h"
#include "flow/IQuestsManager.h"
#include "flow/QuestTaskParam.h"
#include "ui/UIElementName.h"

namespace sky {

class AnalyticsManager;
class CameraController;
class EventSO;
class IAchievementManager;
class IDropManager;
class IEnemiesManager;
class IGameController;
class IGameUIController;
class ILevelEntitiesManager;
class ITerrainPartsManager;
class ITutorialManager;
class LootObject;
class QuestHelper;
class QuestInfo;
struct QuestTask;

class QuestsManager : public MonoBehaviour, public virtual IQuestsManager {
public:
    static constexpr float NextQuestStartDelay = 0.3f;  // s after the last quest finished
    static constexpr float CameraZoomDelay = 1.5f;      // the completion view
    static constexpr float CameraMoveTime = 2.0f;       // a camera hint
    static constexpr float WinTimeDelay = 2.5f;         // the level restart at the end of the chain
    static constexpr float OfferDelay = 3.0f;           // a weapon offer after its quest arrives
    static constexpr float PointerRefreshInterval = 1.0f;

    static constexpr std::string_view QuestPrefsKey = "currentQuest";
    static constexpr std::string_view QuestProgressPrefsKey = "currentQuestProgress";
    static constexpr std::string_view TotalQuestPrefsKey = "totalQuestCount";
    static constexpr std::string_view NonLoopedCompletedQuestsKey = "nonLoopedCompletedQuests";
    static constexpr std::string_view QuestUpdateAbTestPrefsKey = "abTestUpdateQuest";

    static void Describe(TypeBuilder<QuestsManager>& t);

    // --- Settings (authored) -------------------------------------------------
    std::vector<Ref<QuestInfo>> questsChain;
    std::vector<AbTestBranchingQuests> branchingQuestsForAbTest;
    int repeatingChainStartIdx = 1;  // must name a quest of the chain
    std::vector<UIElementName> conflictingUIElements;  // hidden while a quest runs
    Ref<EventSO> levelLoadEvent;     // the level-ready channel
    Ref<EventSO> levelEndEvent;      // a level-ended channel; its raise stops the chain until the next ready
    Ref<EventSO> progressWipedEvent; // raised after the whole store was deleted
    Ref<QuestInfo> questThorHammerOffer;        // arriving quests whose id contains its id open the offer
    Ref<QuestInfo> questCapAmericaShieldOffer;

    // --- IQuestsManager ------------------------------------------------------
    void SkipAllQuests() override;
    Ref<QuestInfo> GetCurrentQuestInfo() const override;
    const std::vector<AbTestBranchingQuests>& GetBranchingQuestsForAbTest() const override {
        return branchingQuestsForAbTest;
    }
    const std::vector<Ref<QuestInfo>>& GetAllQuestsList() const override { return questsChain; }
    std::vector<Ref<QuestInfo>> GetFutureQuestsList() const override;
    bool IsQuestCompleted(const std::string& questID) const override;
    void OnEnemyKilled(PatrollingBot* bot) override;
    void OnBotGetUp(PatrollingBot* bot) override;
    void OnEnvironmentDestroyed(const std::string& environmentName) override;
    void OnVehicleDestroyed(const std::string& vehicleName) override;
    void OnResourceGathered(DropType resType, int amount) override;
    void OnResourceTraded(DropType resType, int amount) override;
    void OnTerrainCleared() override;
    void OnBuildingBuilt() override;
    void OnPlayerUpgraded() override;
    void OnPuzleSolved(const std::string& puzzleType) override;
    void OnHookPointReached() override;
    void OnAchievementsScreenOpened() override;
    void OnUpgradesScreenOpened() override;
    void OnAreaReached(const std::string& areaName) override;
    void OnToolEarned(MagicSchool toolType) override;
    void OnToolEquipped(MagicSchool toolType) override;
    void OnToolUsed(MagicSchool toolType) override;
    void OnStealthTimePassed(int minutes) override;
    void OnKillByBarrel() override;
    void OnMoneySpent(int amount) override;
    void OnHeldObject(const std::string& holdableObjectName) override;
    void OnGiveObject(const std::string& holdableObjectHolderName) override;
    void OnThrownObject(const std::string& holdableObjectName) override;
    void Init() override;
    void GetQuestRewards() override;
    void OnStartQuestButtonClick() override;
    void PointAtQuestTarget() override;
    bool HasActiveQuest() const override;
    void OnMoveToPointQuestIncrease(int i) override;
    void OnInteractQuestIncrease(int i) override;
    void CompleteQuestForced() override;
    void ForceAbTestQuestsUpdate(int indexQuestAbTest, int indexBranchQuest) override;
    bool IsCurrentQuestTaskCompleted(QuestTaskType questTaskType) const override;
    void OnCubeMoveQuestIncrease(int i) override;

    // --- Task progress -------------------------------------------------------
    // Advances the first task of the current quest that the event matches.
    void IncrementQuestProgress(QuestTaskType questTaskType, int amount, const QuestTaskParam& param);
    // Takes progress back (held objects); never completes anything.
    void DecrementQuestProgress(QuestTaskType questTaskType, int amount, const QuestTaskParam& param);
    // Every entry of the progress list has reached its task's needed amount.
    bool CheckQuestCompletion() const;

    // The quest clock as reported: whole 10 s below a minute, whole minutes
    // below ten, whole ten minutes from there on.
    static float CutQuestTime(float seconds);

    // --- Storage -------------------------------------------------------------
    // "currentQuest", and "currentQuestProgress" when the list is not empty.
    void SaveQuestState() const;
    int CurrentQuestIdx() const { return currentQuestIdx; }
    // Keeps "totalQuestCount" (one more for a step forward, except from 0
    // to beyond 1), then takes the index.
    void SetCurrentQuestIdx(int value);

    // --- State, for the HUD and tests ----------------------------------------
    bool IsQuestActive() const { return questIsActive; }
    bool IsCurrentQuestEnded() const { return currQuestEnded; }
    const std::vector<int>& GetCurrentQuestProgress() const { return currentQuestProgress; }
    const std::vector<std::string>& GetNonLoopedCompletedQuestsIds() const { return nonLoopedCompletedQuestsIds; }
    float GetCurrentQuestTime() const { return currQuestTime; }

protected:
    // Stored index and completed list read, channels subscribed.
    void Start() override;
    // The frame step: start gate, quest clock, hint countdown.
    void LateUpdate() override;
    void OnDestroy() override;

private:
    // Chain (QuestsManager.cpp).
    void DependienciesInjectsCheck() { allDependienciesInjected = true; }
    void OnLevelLoad();
    void OnLevelEnded();
    bool IsLevelLoading() const;
    bool StartConditionHolds() const;
    QuestInfo* QuestAt(int index) const;
    void StartQuest();
    void InitQuest();
    void CompleteQuest();
    void NextQuest();
    Routine CompletionView();
    void RepeatQuestsAfterVictoryScreen();
    void RequestOnShowingOfferThor();
    void RequestOnShowingOfferCapAmerica();
    void UnlockLoot(const QuestInfo& quest);
    void ForEachHelper(const std::function<void(QuestHelper&)>& call) const;
    std::vector<int> ZeroProgress(const QuestInfo* quest) const;

    // Progress and pointers (QuestsManager_Progress.cpp).
    void Report(QuestTaskType type, int amount, const QuestTaskParam& param);
    int FindTask(const QuestInfo& quest, QuestTaskType type, const QuestTaskParam& param) const;
    void ShowProgressOnHud(int taskIndex, int amount);
    void ShareProgressWithQuest();
    void StopPointerRoutine();
    Routine TaskPointers();
    void RefreshTaskPointers();

    // Storage (QuestsManager_Storage.cpp).
    int ReadStoredQuestIndex() const;
    std::vector<int> ReadStoredProgress(const QuestInfo* quest) const;
    void ReadNonLoopedCompletedQuests();
    void StoreNonLoopedCompletedQuests() const;
    void AbTestQuestsUpdate();
    void OnProgressWiped();
    int RepeatIndex() const;

    // Injected services.
    Ref<IGameUIController> gameUIController;
    Ref<IGameController> gameController;
    Ref<ITutorialManager> tutorialManager;
    Ref<AnalyticsManager> analyticsManager;
    Ref<ITerrainPartsManager> terrainPartsManager;
    Ref<IDropManager> dropManager;
    Ref<IAchievementManager> achievementManager;
    Ref<IEnemiesManager> enemiesManager;
    Ref<ILevelEntitiesManager> levelEntitiesManager;

    // Run-time state.
    int currentQuestIdx = 0;
    std::vector<int> currentQuestProgress;
    bool progressShared_ = false;  // the current quest holds the live list
    Ref<QuestInfo> currentQuestInfo;
    bool questIsActive = false;
    float lastQuestFinishTime = -1.0f;
    float currQuestTime = 0.0f;
    Ref<CameraController> cameraController;
    RoutineHandle pointerRoutine{};
    RoutineHandle completionViewRoutine{};
    std::vector<Ref<LootObject>> lootObjects;
    std::vector<Ref<QuestHelper>> questHelpers;
    std::vector<std::string> nonLoopedCompletedQuestsIds;
    float showTimeLeft = -1.0f;
    bool currQuestEnded = false;
    bool levelLoaded = false;
    bool allDependienciesInjected = false;
    std::vector<Ref<QuestInfo>> authoredChain_;  // the chain before any A/B group replaced an entry
};

}  // namespace sky
