// QuestsManager: the event operations, task progress and the task pointers.
#include <algorithm>

#include "bots/PatrollingBot.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "flow/IAchievementManager.h"
#include "flow/IGameController.h"
#include "flow/ITutorialManager.h"
#include "flow/OfficeMissionCube.h"
#include "flow/QuestHelper.h"
#include "flow/QuestInfo.h"
#include "flow/QuestsManager.h"
#include "services/AnalyticsManager.h"
#include "ui/IGameUIController.h"
#include "world/BaseDestructibleProps.h"
#include "world/HookQuestPoint.h"
#include "world/ILevelEntitiesManager.h"
#include "world/MoveQuestPoint.h"
#include "world/VehicleProps.h"

namespace sky {
namespace {

// Turns game events into quest progress and points the HUD at what is still to be done. Most event
// calls go through `Report`, which offers the event to the active quest first and to the
// achievements second. Within the quest, `FindTask` picks one task, `IncrementQuestProgress`
// raises its entry in the list that runs parallel to the quest's tasks, and a full list leads to
// `CompleteQuest`. Separately, a routine refreshes the task pointers at a fixed interval, reading
// that same list to skip finished tasks.
QuestTaskParam BotTitle(const PatrollingBot* bot) { return bot ? QuestTaskParam(bot->title) : QuestTaskParam(); }

}  // namespace

// --- Events ------------------------------------------------------------------------

// Quests hear the event only while one is active; the achievements always.
void QuestsManager::Report(QuestTaskType type, int amount, const QuestTaskParam& param) {
    // The quest comes first, so when this event completes it, `CompleteQuest` has already been
    // called by the time the achievements hear of the event.
    if (questIsActive) IncrementQuestProgress(type, amount, param);
    if (achievementManager) achievementManager->IncrementAchievementProgress(type, amount, param);
}

// A null bot gives an empty parameter. `KillEnemies` is not among the kinds allowed without one,
// so `FindTask` rejects the event for the quest, while the achievements still receive it.
void QuestsManager::OnEnemyKilled(PatrollingBot* bot) { Report(QuestTaskType::KillEnemies, 1, BotTitle(bot)); }
void QuestsManager::OnBotGetUp(PatrollingBot* bot) { Report(QuestTaskType::BotGetUp, 1, BotTitle(bot)); }
void QuestsManager::OnEnvironmentDestroyed(const std::string& environmentName) {
    Report(QuestTaskType::DestroyEnvironment, 1, environmentName);
}
void QuestsManager::OnVehicleDestroyed(const std::string& vehicleName) {
    Report(QuestTaskType::DestroyVehicle, 1, vehicleName);
}
void QuestsManager::OnResourceGathered(DropType resType, int amount) {
    Report(QuestTaskType::GetResource, amount, resType);
}
void QuestsManager::OnResourceTraded(DropType resType, int amount) {
    Report(QuestTaskType::TradeResource, amount, resType);
}
void QuestsManager::OnTerrainCleared() { Report(QuestTaskType::ClearTerrain, 1, {}); }
void QuestsManager::OnBuildingBuilt() { Report(QuestTaskType::Build, 1, {}); }
void QuestsManager::OnPlayerUpgraded() { Report(QuestTaskType::UpgradePlayer, 1, {}); }
void QuestsManager::OnPuzleSolved(const std::string& puzzleType) { Report(QuestTaskType::SolvePuzzle, 1, puzzleType); }
void QuestsManager::OnHookPointReached() { Report(QuestTaskType::HookPoint, 1, {}); }
void QuestsManager::OnAchievementsScreenOpened() { Report(QuestTaskType::OpenAchievements, 1, {}); }
void QuestsManager::OnUpgradesScreenOpened() { Report(QuestTaskType::OpenUpgrades, 1, {}); }
void QuestsManager::OnAreaReached(const std::string& areaName) { Report(QuestTaskType::MoveToArea, 1, areaName); }
void QuestsManager::OnToolEarned(MagicSchool toolType) { Report(QuestTaskType::GetTool, 1, toolType); }
void QuestsManager::OnToolEquipped(MagicSchool toolType) { Report(QuestTaskType::EquipTool, 1, toolType); }
void QuestsManager::OnToolUsed(MagicSchool toolType) { Report(QuestTaskType::UseTool, 1, toolType); }
// The minutes are the amount, so one call can advance the task by several steps.
void QuestsManager::OnStealthTimePassed(int minutes) { Report(QuestTaskType::HideInStealth, minutes, {}); }
void QuestsManager::OnKillByBarrel() { Report(QuestTaskType::KillByBarrel, 1, {}); }
void QuestsManager::OnMoneySpent(int amount) { Report(QuestTaskType::SpendMoney, amount, {}); }
void QuestsManager::OnHeldObject(const std::string& holdableObjectName) {
    Report(QuestTaskType::HoldObject, 1, holdableObjectName);
}
void QuestsManager::OnGiveObject(const std::string& holdableObjectHolderName) {
    Report(QuestTaskType::GiveObject, 1, holdableObjectHolderName);
}

// Taken back from the quest only; achievements never lose progress.
void QuestsManager::OnThrownObject(const std::string& holdableObjectName) {
    if (questIsActive) DecrementQuestProgress(QuestTaskType::HoldObject, 1, holdableObjectName);
}

// The scene's own reporters count 1 whatever they pass, and reach the quest
// without the active test (the quest's own guard still holds).
void QuestsManager::OnMoveToPointQuestIncrease(int) {
    IncrementQuestProgress(QuestTaskType::MoveToPoint, 1, {});
    if (achievementManager) achievementManager->IncrementAchievementProgress(QuestTaskType::MoveToPoint, 1, {});
}
void QuestsManager::OnInteractQuestIncrease(int) {
    IncrementQuestProgress(QuestTaskType::InteractTask, 1, {});
    if (achievementManager) achievementManager->IncrementAchievementProgress(QuestTaskType::InteractTask, 1, {});
}
void QuestsManager::OnCubeMoveQuestIncrease(int) {
    IncrementQuestProgress(QuestTaskType::MoveTheCube, 1, {});
    if (achievementManager) achievementManager->IncrementAchievementProgress(QuestTaskType::MoveTheCube, 1, {});
}

// --- Task progress -----------------------------------------------------------------

int QuestsManager::FindTask(const QuestInfo& quest, QuestTaskType type, const QuestTaskParam& param) const {
    // An event with no detail may only advance the kinds in `QuestTasksWithoutParam`. For any
    // other kind the search stops here, before a task is asked to match a parameter that isn't
    // there.
    if (!HasParam(param) && !QuestInfo::IsTaskWithoutParam(type)) return -1;
    for (std::size_t i = 0; i < quest.questTasks.size(); ++i) {
        const QuestTask& task = quest.questTasks[i];
        // The first match wins, whether or not that task is already full; the caller tests for
        // that. The result is an index because the same number addresses the progress list and the
        // HUD pointer.
        if (task.questTaskType == type && task.MatchesQuestEvent(param)) return static_cast<int>(i);
    }
    return -1;
}

// Copies the whole list into the quest asset, where `IsCurrentQuestTaskCompleted` reads it. Each
// change to `currentQuestProgress` must be followed by this call, or that query answers from old
// numbers. Nothing is written while `progressShared_` is false.
void QuestsManager::ShareProgressWithQuest() {
    if (QuestInfo* quest = currentQuestInfo.Get(); quest && progressShared_)
        quest->CurrentQuestProgress = currentQuestProgress;
}

void QuestsManager::ShowProgressOnHud(int taskIndex, int amount) {
    QuestInfo* quest = currentQuestInfo.Get();
    if (!gameUIController || !quest) return;
    // A quest with fewer than two tasks is shown again as a whole; with two or more, only the
    // changed task is updated. `amount` is the change and is negative when progress is taken back.
    if (quest->questTasks.size() < 2)
        gameUIController->ShowQuestInfo(quest);
    else
        gameUIController->UpdateQuestInfoVisual(taskIndex, amount);
}

void QuestsManager::IncrementQuestProgress(QuestTaskType questTaskType, int amount, const QuestTaskParam& param) {
    QuestInfo* quest = currentQuestInfo.Get();
    if (!quest || currQuestEnded) return;
    const int taskIndex = FindTask(*quest, questTaskType, param);
    // The index was found in the quest's task list, so it is also checked against the progress
    // list before it is used there.
    if (taskIndex < 0 || taskIndex >= static_cast<int>(currentQuestProgress.size())) return;
    const QuestTask& task = quest->questTasks[static_cast<std::size_t>(taskIndex)];
    int& progress = currentQuestProgress[static_cast<std::size_t>(taskIndex)];
    // A full task blocks the later ones of its kind, and nothing is stored.
    if (progress >= task.neededAmount) return;
    // Keeps the entry between 0 and the needed amount. With 4 of 5 done and an amount of 3, min(7,
    // 5) stores 5; the surplus 2 is dropped and does not pass to a later task of the same kind.
    progress = std::max(0, std::min(progress + amount, task.neededAmount));
    const bool taskDone = progress >= task.neededAmount;
    // Done before the HUD, tutorial and helpers are told, so that code they run sees the new value
    // in the quest.
    ShareProgressWithQuest();
    // Reached once per filling of a task, since a full one returned above. A held-object task that
    // lost progress can fill again and then repeats these notices.
    if (taskDone) {
        if (gameUIController) {
            gameUIController->RemoveQuestTaskPointer(taskIndex);
            gameUIController->OnTastComplete(task);
        }
        if (tutorialManager) tutorialManager->OnTaskComplete(ToAny(param));
        if (task.useQuestTaskName && analyticsManager)
            analyticsManager->SendEnvironmentActivationEvent(task.questTaskName);
        ForEachHelper([quest, &task](QuestHelper& h) { h.OnTaskCompleted(quest, task); });
    }
    ShowProgressOnHud(taskIndex, amount);
    if (CheckQuestCompletion()) CompleteQuest();
    // Saved last, so what is stored is the state after `CompleteQuest` when this step finished the
    // quest, and the new progress otherwise.
    SaveQuestState();
}

// The same lookup as for an increase, but a full task may be lowered too: at 2 of 2, giving back 1
// leaves 1 and the task is open again.
void QuestsManager::DecrementQuestProgress(QuestTaskType questTaskType, int amount, const QuestTaskParam& param) {
    const QuestInfo* quest = currentQuestInfo.Get();
    if (!quest || currQuestEnded) return;
    const int taskIndex = FindTask(*quest, questTaskType, param);
    if (taskIndex < 0 || taskIndex >= static_cast<int>(currentQuestProgress.size())) return;
    int& progress = currentQuestProgress[static_cast<std::size_t>(taskIndex)];
    // At zero there is nothing to take back, so the HUD update and the save are skipped.
    if (progress <= 0) return;
    progress = std::max(0, progress - amount);
    ShareProgressWithQuest();
    ShowProgressOnHud(taskIndex, -amount);
    SaveQuestState();
}

bool QuestsManager::CheckQuestCompletion() const {
    const QuestInfo* quest = currentQuestInfo.Get();
    for (std::size_t i = 0; i < currentQuestProgress.size(); ++i) {
        // An entry without a task behind it needs 0 and so doesn't hold completion back. An empty
        // list counts as complete. With needs 3 and 1, progress 3 and 0 fails on the second entry.
        const int needed = quest && i < quest->questTasks.size() ? quest->questTasks[i].neededAmount : 0;
        if (currentQuestProgress[i] < needed) return false;
    }
    return true;
}

bool QuestsManager::IsCurrentQuestTaskCompleted(QuestTaskType questTaskType) const {
    const QuestInfo* quest = currentQuestInfo.Get();
    if (!quest) return false;
    for (std::size_t i = 0; i < quest->questTasks.size(); ++i) {
        if (quest->questTasks[i].questTaskType != questTaskType) continue;
        // Reads the quest's shared copy, not the service's own list; an entry missing there counts
        // as 0.
        const int progress = i < quest->CurrentQuestProgress.size() ? quest->CurrentQuestProgress[i] : 0;
        // The first task of the kind decides alone; later ones of the same kind are not looked at.
        // Needing 2 with 1 done leaves 1, so false.
        return quest->questTasks[i].neededAmount - progress <= 0;
    }
    return false;
}

// --- Task pointers -------------------------------------------------------------------

void QuestsManager::StopPointerRoutine() {
    // Without a running routine the HUD pointers are left as they are.
    if (!IsRoutineRunning(pointerRoutine)) return;
    if (gameUIController) gameUIController->ClearQuestTasksPointers();
    StopRoutine(pointerRoutine);
    pointerRoutine = {};
}

Routine QuestsManager::TaskPointers() {
    do {
        // The wait comes first, so the first pointers appear one interval after the routine
        // starts. A tick during level loading is skipped without ending the loop, and the quest is
        // tested only after each pass.
        co_await WaitForSeconds(PointerRefreshInterval);
        if (!IsLevelLoading() && allDependienciesInjected) RefreshTaskPointers();
    } while (questIsActive && currentQuestInfo);
}

void QuestsManager::RefreshTaskPointers() {
    const QuestInfo* quest = currentQuestInfo.Get();
    ILevelEntitiesManager* entities = levelEntitiesManager.Get();
    const Camera* camera = Camera::main();
    if (!quest || !entities || !gameUIController || !camera) return;
    // Closeness is asked for relative to the main camera's transform, not the hero's.
    Transform* from = &camera->transform();
    for (std::size_t i = 0; i < quest->questTasks.size() && i < currentQuestProgress.size(); ++i) {
        const QuestTask& task = quest->questTasks[i];
        // Finished tasks get no new pointer; theirs was removed when they filled up.
        if (currentQuestProgress[i] >= task.neededAmount) continue;
        // By the task's name when it has one, else by the entity type of its kind.
        auto byName = [&](const std::string& name, auto typeQuery) -> Ref<Transform> {
            // A name is final: if no entity is found by it, the type query is not tried.
            if (!name.empty()) return entities->GetClosestEntityTransformByName(from, name);
            return typeQuery();
        };
        // For kinds with no entity type to fall back on, a task without a name gets no target.
        auto none = [] { return Ref<Transform>(); };
        Ref<Transform> target;
        ArrowPointerType arrow = ArrowPointerType::Info;
        switch (task.questTaskType) {
            case QuestTaskType::KillEnemies:
                arrow = ArrowPointerType::Enemy;
                target = byName(task.enemyName, [&] { return entities->GetClosestEntityTransformByType<PatrollingBot>(from); });
                break;
            case QuestTaskType::SolvePuzzle: target = byName(task.puzzleType, none); break;
            case QuestTaskType::DestroyVehicle:
                target = byName(task.vehicleType, [&] { return entities->GetClosestEntityTransformByType<VehicleProps>(from); });
                break;
            case QuestTaskType::DestroyEnvironment:
                target = byName(task.envName,
                                [&] { return entities->GetClosestEntityTransformByType<BaseDestructibleProps>(from); });
                break;
            case QuestTaskType::HookPoint:
                arrow = ArrowPointerType::Hook;
                target = entities->GetClosestEntityTransformByType<HookQuestPoint>(from);
                break;
            case QuestTaskType::BotGetUp: target = byName(task.botName, none); break;
            case QuestTaskType::HoldObject: target = byName(task.holdableObjectName, none); break;
            case QuestTaskType::GiveObject: target = byName(task.holdableObjectHolderName, none); break;
            case QuestTaskType::MoveToPoint: target = entities->GetClosestEntityTransformByType<MoveQuestPoint>(from); break;
            case QuestTaskType::MoveTheCube:
                target = entities->GetClosestEntityTransformByType<OfficeMissionCube>(from);
                break;
            // The remaining kinds, such as `SpendMoney`, have no place to point at; `continue`
            // moves on to the next task.
            default: continue;
        }
        // The task index is the pointer's key, the same one `RemoveQuestTaskPointer` is given on
        // completion.
        if (Transform* t = target.Get()) gameUIController->SetQuestTaskPointer(static_cast<int>(i), t, arrow);
    }
}

}  // namespace sky
