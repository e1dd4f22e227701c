// QuestsManager: lifecycle, the frame step and the chain (start, completion,
// rewards, the next quest, the camera hint, skipping).
#include "flow/QuestsManager.h"

#include <algorithm>
#include <cmath>

#include "bots/IEnemiesManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/core/WorldFind.h"
#include "engine/storage/PlayerPrefs.h"
#include "flow/IAchievementManager.h"
#include "flow/IDropManager.h"
#include "flow/IGameController.h"
#include "flow/ITutorialManager.h"
#include "flow/LootObject.h"
#include "flow/QuestHelper.h"
#include "flow/QuestInfo.h"
#include "framework/EventSO.h"
#include "hero/CameraController.h"
#include "hero/PlayerController.h"
#include "services/AnalyticsManager.h"
#include "ui/IGameUIController.h"
#include "world/ILevelEntitiesManager.h"
#include "world/ITerrainPartsManager.h"

namespace sky {
namespace {

bool Lists(const std::vector<DropType>& types, DropType type) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

// The quest's id contains the offer's; an unset offer or one with an empty id matches nothing.
bool ArrivalOpensOffer(const QuestInfo& quest, const QuestInfo* offer) {
    // A substring test: an offer id of "q7" also matches a quest called "q7_b" or "q71".
    return offer && !offer->id.empty() && quest.id.find(offer->id) != std::string::npos;
}

}  // namespace

// Rounds down to a step that grows with the time, so analytics gets few distinct values: 47 gives
// 40, 130 gives 120 and 1500 gives 1200.
float QuestsManager::CutQuestTime(float t) {
    const float step = t < 60.0f ? 10.0f : t < 600.0f ? 60.0f : 600.0f;
    return std::floor(t / step) * step;
}

void QuestsManager::Describe(TypeBuilder<QuestsManager>& t) {
    t.Base<MonoBehaviour>();
    t.Field("questsChain", &QuestsManager::questsChain);
    t.Field("branchingQuestsForAbTest", &QuestsManager::branchingQuestsForAbTest);
    t.Field("repeatingChainStartIdx", &QuestsManager::repeatingChainStartIdx).NonNegative();
    t.Field("conflictingUIElements", &QuestsManager::conflictingUIElements);
    t.Field("levelLoadEvent", &QuestsManager::levelLoadEvent);
    t.Field("levelEndEvent", &QuestsManager::levelEndEvent);
    t.Field("progressWipedEvent", &QuestsManager::progressWipedEvent);
    t.Field("questThorHammerOffer", &QuestsManager::questThorHammerOffer);
    t.Field("questCapAmericaShieldOffer", &QuestsManager::questCapAmericaShieldOffer);
    // With five quests the largest accepted index is 4.
    t.Check([](const QuestsManager& q) {
        // A chain-less service repeats nothing.
        if (!q.questsChain.empty() && q.repeatingChainStartIdx >= static_cast<int>(q.questsChain.size()))
            return Refusal{"repeatingChainStartIdx", "must be an index of questsChain (0 to " +
                                                         std::to_string(q.questsChain.size() - 1) + ")"};
        // An empty refusal means the settings are accepted.
        return Refusal{};
    });
    t.Inject("gameUIController", &QuestsManager::gameUIController);
    t.Inject("gameController", &QuestsManager::gameController);
    t.Inject("tutorialManager", &QuestsManager::tutorialManager);
    t.Inject("analyticsManager", &QuestsManager::analyticsManager);
    t.Inject("terrainPartsManager", &QuestsManager::terrainPartsManager);
    t.Inject("dropManager", &QuestsManager::dropManager);
    t.Inject("achievementManager", &QuestsManager::achievementManager);
    t.Inject("enemiesManager", &QuestsManager::enemiesManager);
    t.Inject("levelEntitiesManager", &QuestsManager::levelEntitiesManager);
    t.PostInject("DependienciesInjectsCheck", &QuestsManager::DependienciesInjectsCheck);
    t.Method("RepeatQuestsAfterVictoryScreen", &QuestsManager::RepeatQuestsAfterVictoryScreen);
    t.Method("RequestOnShowingOfferThor", &QuestsManager::RequestOnShowingOfferThor);
    t.Method("RequestOnShowingOfferCapAmerica", &QuestsManager::RequestOnShowingOfferCapAmerica);
}

// --- Lifecycle -------------------------------------------------------------------

void QuestsManager::Start() {
    // The copy is taken before the level-load subscription, so before OnLevelLoad can call
    // AbTestQuestsUpdate.
    authoredChain_ = questsChain;
    SetCurrentQuestIdx(ReadStoredQuestIndex());
    if (EventSO* e = levelLoadEvent.Get()) e->Subscribe(this, &QuestsManager::OnLevelLoad);
    if (EventSO* e = levelEndEvent.Get()) e->Subscribe(this, &QuestsManager::OnLevelEnded);
    if (EventSO* e = progressWipedEvent.Get()) e->Subscribe(this, &QuestsManager::OnProgressWiped);
    ReadNonLoopedCompletedQuests();
}

// Mirrors the subscriptions in Start, so that no channel keeps calling a destroyed object.
void QuestsManager::OnDestroy() {
    if (EventSO* e = levelLoadEvent.Get()) e->Unsubscribe(this, &QuestsManager::OnLevelLoad);
    if (EventSO* e = levelEndEvent.Get()) e->Unsubscribe(this, &QuestsManager::OnLevelEnded);
    if (EventSO* e = progressWipedEvent.Get()) e->Unsubscribe(this, &QuestsManager::OnProgressWiped);
}

bool QuestsManager::IsLevelLoading() const { return gameController && gameController->IsLevelLoadingStarted(); }

// Without a tutorial nothing holds the chain back.
bool QuestsManager::StartConditionHolds() const { return !tutorialManager || tutorialManager->ConditionIsFulfilled(); }

void QuestsManager::LateUpdate() {
    // While a level loads or injection is incomplete, the quest clock and the camera hint's
    // countdown stand still as well.
    if (IsLevelLoading() || !allDependienciesInjected) return;
    const float dt = Time::deltaTime();
    // A new quest waits for all of these: none running, the tutorial's consent, the pause since
    // the last finish, a loaded level and no result screen in progress.
    const bool mayStart = !questIsActive && StartConditionHolds() &&
                          Time::time() - lastQuestFinishTime >= NextQuestStartDelay && levelLoaded &&
                          !(gameController && gameController->IsResultScreenInProgress());
    if (mayStart) {
        if (const QuestInfo* next = QuestAt(currentQuestIdx)) {
            // Such a quest waits for the player. The button is switched on again each frame until
            // OnStartQuestButtonClick starts the quest.
            if (next->meansOfActivation == ActivationType::UIActivation) {
                if (gameUIController) gameUIController->SetStartQuestButtonState(true);
            } else {
                StartQuest();
            }
        }
    }
    if (questIsActive) currQuestTime += dt;
    if (showTimeLeft > 0.0f) {
        // Counts down the hint begun by PointAtQuestTarget and hands the camera back to the hero
        // once, on the frame the time runs out.
        showTimeLeft -= dt;
        if (showTimeLeft <= 0.0f)
            if (CameraController* camera = cameraController.Get()) camera->SetFollowPlayerState();
    }
}

void QuestsManager::ForEachHelper(const std::function<void(QuestHelper&)>& call) const {
    // A snapshot: a helper may switch objects and so change nothing here.
    const std::vector<Ref<QuestHelper>> helpers = questHelpers;
    for (const Ref<QuestHelper>& h : helpers)
        if (QuestHelper* helper = h.Get()) call(*helper);
}

// --- Level start and the channels ----------------------------------------------------

void QuestsManager::Init() {
    lootObjects.clear();
    // The search includes inactive objects, because loot hidden by an earlier pass must be found
    // again.
    for (LootObject* loot : world().FindObjectsOfType<LootObject>(true)) lootObjects.emplace_back(loot);
    for (std::size_t i = 0; i < questsChain.size(); ++i) {
        const QuestInfo* quest = questsChain[i].Get();
        if (!quest) continue;
        // Quests before the current index count as done: at index 3 the loot of quests 0 to 2 is
        // shown and that of quest 3 onwards is hidden. If several quests list a type, the last one
        // in the chain decides here.
        const bool done = static_cast<int>(i) < currentQuestIdx;
        for (const Ref<LootObject>& l : lootObjects)
            if (LootObject* loot = l.Get(); loot && Lists(quest->resourcesToUnlock, loot->lootType))
                loot->gameObject().SetActive(done);
    }
    cameraController = Ref<CameraController>(world().FindObjectOfType<CameraController>());
}

void QuestsManager::OnLevelLoad() {
    levelLoaded = true;
    AbTestQuestsUpdate();
    // Helpers belong to the loaded scenes, so the list is rebuilt on each load.
    questHelpers.clear();
    for (QuestHelper* helper : world().FindObjectsOfType<QuestHelper>(true)) questHelpers.emplace_back(helper);
    // These helpers were not in the list when the current quest was announced, so its start is
    // repeated for them.
    if (QuestInfo* quest = currentQuestInfo.Get())
        ForEachHelper([quest](QuestHelper& h) { h.OnQuestStarted(quest); });
}

// Clearing either flag is enough to keep LateUpdate from starting a quest until it is set again.
void QuestsManager::OnLevelEnded() {
    levelLoaded = false;
    allDependienciesInjected = false;
}

// --- Queries -----------------------------------------------------------------------------

QuestInfo* QuestsManager::QuestAt(int index) const {
    if (index < 0 || index >= static_cast<int>(questsChain.size())) return nullptr;
    return questsChain[static_cast<std::size_t>(index)].Get();
}

Ref<QuestInfo> QuestsManager::GetCurrentQuestInfo() const { return Ref<QuestInfo>(QuestAt(currentQuestIdx)); }

// Checks only that the index lies in the chain. It is also true while the quest there has not
// started yet.
bool QuestsManager::HasActiveQuest() const {
    return currentQuestIdx >= 0 && currentQuestIdx < static_cast<int>(questsChain.size());
}

// Quests after the current one: index 1 of four gives quests 2 and 3. At the last quest, or with
// an index outside the chain, the whole chain is returned.
std::vector<Ref<QuestInfo>> QuestsManager::GetFutureQuestsList() const {
    if (currentQuestIdx < 0 || currentQuestIdx + 1 >= static_cast<int>(questsChain.size())) return questsChain;
    return {questsChain.begin() + currentQuestIdx + 1, questsChain.end()};
}

// Judges by position alone, so once the chain goes back to an earlier index, the quests from there
// on count as not completed again.
bool QuestsManager::IsQuestCompleted(const std::string& questID) const {
    // The index may equal the chain's size, and a negative one leaves the loop empty.
    const int before = std::min(currentQuestIdx, static_cast<int>(questsChain.size()));
    for (int i = 0; i < before; ++i)
        if (const QuestInfo* q = QuestAt(i); q && q->id == questID) return true;
    return false;
}

// One counter per task, in task order; no quest gives an empty list.
std::vector<int> QuestsManager::ZeroProgress(const QuestInfo* quest) const {
    return std::vector<int>(quest ? quest->questTasks.size() : 0, 0);
}

// --- Starting a quest ------------------------------------------------------------------

void QuestsManager::OnStartQuestButtonClick() {
    // The button belongs to a pending quest; a quest already running is not started again.
    if (questIsActive || !HasActiveQuest()) return;
    StartQuest();
}

void QuestsManager::StartQuest() {
    if (gameUIController) gameUIController->SetStartQuestButtonState(false);
    // Must precede InitQuest, which checks the stored progress and may complete the quest at once.
    currentQuestProgress = ReadStoredProgress(QuestAt(currentQuestIdx));
    progressShared_ = false;
    if (terrainPartsManager) terrainPartsManager->OnQuestCompleted();
    InitQuest();
    if (QuestInfo* quest = currentQuestInfo.Get())
        ForEachHelper([quest](QuestHelper& h) { h.OnQuestStarted(quest); });
    // InitQuest found no quest or completed it straight away, so there is no running task to
    // credit.
    if (!questIsActive) return;
    const QuestInfo* quest = currentQuestInfo.Get();
    if (!quest) return;
    // Only the first HoldObject task is looked up. Its own object name is sent as the parameter,
    // so the name comparison in QuestTask::Matches succeeds.
    const auto held = std::find_if(quest->questTasks.begin(), quest->questTasks.end(),
                                   [](const QuestTask& t) { return t.questTaskType == QuestTaskType::HoldObject; });
    if (held != quest->questTasks.end())
        DecrementQuestProgress(QuestTaskType::HoldObject, 1, QuestTaskParam(held->holdableObjectName));
}

void QuestsManager::InitQuest() {
    QuestInfo* quest = QuestAt(currentQuestIdx);
    // Past the end of the chain or at an empty entry the quest display is cleared.
    // currentQuestInfo keeps the previous quest.
    if (!quest) {
        if (gameUIController) gameUIController->ShowQuestInfo(nullptr);
        questIsActive = false;
        StopPointerRoutine();
        return;
    }
    currentQuestInfo = Ref<QuestInfo>(quest);
    questIsActive = true;
    currQuestEnded = false;
    // Restored progress can already meet every need. The quest then goes straight to its rewards,
    // without the quest display, the tutorial or the start event.
    if (CheckQuestCompletion()) {
        CompleteQuest();
        return;
    }
    progressShared_ = true;
    ShareProgressWithQuest();
    if (gameUIController) {
        gameUIController->ShowQuestInfo(quest);
        gameUIController->ChangeUIElementStates(conflictingUIElements, false);
    }
    if (ITutorialManager* tutorial = tutorialManager.Get()) {
        tutorial->OnQuestStarted(quest);
        // Tells the tutorial about tasks finished in an earlier session: needs of 3 and 3 with
        // progress 3 and 1 report the first task only. Both lengths are checked, as the two lists
        // may differ in size.
        for (std::size_t i = 0; i < quest->questTasks.size() && i < currentQuestProgress.size(); ++i)
            if (currentQuestProgress[i] >= quest->questTasks[i].neededAmount)
                tutorial->OnTaskComplete(std::any(quest->questTasks[i].resourceType));
    }
    if (AnalyticsManager* analytics = analyticsManager.Get()) {
        const int number = PlayerPrefs::GetInt(TotalQuestPrefsKey, 0);
        if (quest->currencyCheckAmount > 0) {
            const int coins = gameController ? gameController->GetSoftCurrencyAmount() : 0;
            // With a check amount of 100, 80 coins report "0" and 100 report "1".
            analytics->SendQuestStartedEvent(number, quest->questName, "enough_money",
                                             coins < quest->currencyCheckAmount ? "0" : "1");
        } else {
            analytics->SendQuestStartedEvent(number, quest->questName);
        }
    }
    // The previous quest's pointers must stop first, or two routines would run side by side.
    StopPointerRoutine();
    pointerRoutine = StartRoutine(TaskPointers());
}

// --- Completing a quest -------------------------------------------------------------------

void QuestsManager::CompleteQuestForced() {
    // A quest that has ended already was paid: forcing it again would pay twice.
    if (!currentQuestInfo || currQuestEnded) return;
    CompleteQuest();
}

void QuestsManager::CompleteQuest() {
    QuestInfo* quest = currentQuestInfo.Get();
    if (!quest) return;
    // Recorded and stored before the chain moves on, because NextQuest consults this list.
    if (!quest->isLoopable) {
        nonLoopedCompletedQuestsIds.push_back(quest->id);
        StoreNonLoopedCompletedQuests();
    }
    StopPointerRoutine();
    // Set before helpers and services are called, so a CompleteQuestForced from one of them
    // returns without paying again.
    currQuestEnded = true;
    ForEachHelper([quest](QuestHelper& h) { h.OnQuestEnded(quest); });
    if (tutorialManager) tutorialManager->OnQuestComplete(quest);
    if (terrainPartsManager) terrainPartsManager->OnQuestCompleted();
    if (analyticsManager)
        analyticsManager->SendQuestCompletedEvent(PlayerPrefs::GetInt(TotalQuestPrefsKey, 0), quest->questName,
                                                  CutQuestTime(currQuestTime));
    // Cleared only after analytics has read it.
    currQuestTime = 0.0f;
    if (gameUIController) gameUIController->HideQuestPopups();
    const bool winsLevel = quest->showCompletionScreen;
    // Pays the rewards and also moves the chain on, at once or through the completion view. The
    // game controller hears of the win only after the rewards are given.
    GetQuestRewards();
    if (winsLevel && gameController) gameController->OnQuestCompleted();
}

void QuestsManager::GetQuestRewards() {
    QuestInfo* quest = currentQuestInfo.Get();
    if (!quest) return;
    if (IGameController* game = gameController.Get()) {
        // Read once: every reward is measured against the same room.
        const int freeSlots = std::max(0, game->GetFreeInventorySlotsCount());
        for (const DropUnit& reward : quest->rewardsList) {
            // Currency takes no inventory slots, so it is added in full however little room there
            // is.
            const bool currency =
                reward.DropType == DropType::SoftCurrency || reward.DropType == DropType::HardCurrency;
            if (currency || reward.Amount <= freeSlots) {
                game->AddResource(reward.DropType, reward.Amount);
                continue;
            }
            // With 5 free slots a reward of 8 puts 5 in the inventory and drops 3 beside the hero.
            if (freeSlots > 0) game->AddResource(reward.DropType, freeSlots);
            // The excess is never lost: it lies at the hero as pickups.
            const PlayerController* hero = game->GetPlayerController().Get();
            const Vector3 at = hero ? hero->transform().position() : Vector3::zero();
            if (dropManager) dropManager->SpawnSingleLootOnPoint(reward.DropType, at, reward.Amount - freeSlots, 0);
            game->SpawnInfoFloatingText("INVENTORY FULL!", true);
        }
    }
    if (enemiesManager) enemiesManager->ScaleHittablesPower(quest->newDifficultyScale);
    UnlockLoot(*quest);
    if (gameUIController) {
        gameUIController->ChangeUIElementStates(conflictingUIElements, true);
        gameUIController->SetQuestInfo(quest);
        if (!quest->uiElementToUnlock.empty()) gameUIController->ChangeUIElementStates(quest->uiElementToUnlock, true);
    }
    // Stops the quest clock and lets LateUpdate look for the next quest once its other conditions
    // hold.
    questIsActive = false;
    if (cameraController) {
        // A view still running would call NextQuest as well and move the chain on twice.
        if (IsRoutineRunning(completionViewRoutine)) StopRoutine(completionViewRoutine);
        completionViewRoutine = StartRoutine(CompletionView());
    } else {
        // With no camera there is no view to wait for, so the chain advances within this call.
        lastQuestFinishTime = Time::time();
        NextQuest();
    }
}

void QuestsManager::UnlockLoot(const QuestInfo& quest) {
    for (const Ref<LootObject>& l : lootObjects)
        if (LootObject* loot = l.Get(); loot && Lists(quest.resourcesToUnlock, loot->lootType))
            loot->gameObject().SetActive(true);
}

// Shows the hero close up, then returns the camera and advances the chain. The index stays on the
// completed quest until the last step.
Routine QuestsManager::CompletionView() {
    if (CameraController* camera = cameraController.Get()) camera->ShowPlayerBigViewState();
    // Set ahead to the planned end of the view, so the pause before the next quest is counted from
    // there.
    lastQuestFinishTime = Time::time() + CameraZoomDelay;
    float left = CameraZoomDelay;
    // Waits at least one frame, even with a delay of zero.
    do {
        left -= Time::deltaTime();
        co_await NextFrame();
    } while (left > 0.0f);
    if (CameraController* camera = cameraController.Get()) camera->SetFollowPlayerState();
    NextQuest();
}

void QuestsManager::NextQuest() {
    SetCurrentQuestIdx(currentQuestIdx + 1);
    currentQuestProgress.clear();
    progressShared_ = false;
    // Comes before the end check below, because stepping over a completed quest can itself pass
    // the end of the chain.
    if (const QuestInfo* q = QuestAt(currentQuestIdx);
        q && !q->isLoopable &&
        std::find(nonLoopedCompletedQuestsIds.begin(), nonLoopedCompletedQuestsIds.end(), q->id) !=
            nonLoopedCompletedQuestsIds.end())
        SetCurrentQuestIdx(currentQuestIdx + 1);
    // The index goes back for the next pass at once, while the level restarts only after the
    // delay.
    if (currentQuestIdx >= static_cast<int>(questsChain.size())) {
        SetCurrentQuestIdx(RepeatIndex());
        Invoke(&QuestsManager::RepeatQuestsAfterVictoryScreen, WinTimeDelay);
    }
    const QuestInfo* next = QuestAt(currentQuestIdx);
    currentQuestProgress = ZeroProgress(next);
    if (next) {
        // At most one offer is scheduled; if both match, the first wins.
        if (ArrivalOpensOffer(*next, questThorHammerOffer.Get()))
            Invoke(&QuestsManager::RequestOnShowingOfferThor, OfferDelay);
        else if (ArrivalOpensOffer(*next, questCapAmericaShieldOffer.Get()))
            Invoke(&QuestsManager::RequestOnShowingOfferCapAmerica, OfferDelay);
    }
    currQuestTime = 0.0f;
    // Saved last, so the stored state is that of the new quest with zero progress.
    SaveQuestState();
}

void QuestsManager::RepeatQuestsAfterVictoryScreen() {
    if (gameController) gameController->RestartLevel(true);
}

void QuestsManager::RequestOnShowingOfferThor() {
    if (gameUIController) gameUIController->ShowThorWeaponOfferScreen();
}

void QuestsManager::RequestOnShowingOfferCapAmerica() {
    if (gameUIController) gameUIController->ShowCapAmericaWeaponOfferScreen();
}

// --- Hint and cheats ---------------------------------------------------------------------------

void QuestsManager::PointAtQuestTarget() {
    CameraController* camera = cameraController.Get();
    const bool cameraFollowsHero = camera && camera->FollowPlayerIsOn();
    // Without a camera the tutorial is asked all the same: it is the only
    // hint there is. A camera busy elsewhere (a hint, the completion view)
    // leaves the request alone.
    bool taken = false;
    if ((!camera || cameraFollowsHero) && tutorialManager)
        taken = tutorialManager->TryPointAtQuestTarget(currentQuestInfo.Get());
    // A hint already under way is not restarted, so repeated requests cannot prolong it.
    if (taken || !cameraFollowsHero || showTimeLeft > 0.0f) return;
    const QuestInfo* quest = currentQuestInfo.Get();
    if (!quest) return;
    // LateUpdate counts this down and then returns the camera to the hero.
    showTimeLeft = CameraMoveTime;
    camera->SetQuestTargetCoords(quest->cameraHintMovePosition);
}

// Moves to the end of the chain, opening the loot and interface elements of each remaining quest
// without paying rewards. Helpers hear only that the current quest has ended.
void QuestsManager::SkipAllQuests() {
    if (QuestInfo* quest = currentQuestInfo.Get()) ForEachHelper([quest](QuestHelper& h) { h.OnQuestEnded(quest); });
    for (int i = std::max(0, currentQuestIdx); i < static_cast<int>(questsChain.size()); ++i) {
        QuestInfo* quest = QuestAt(i);
        if (!quest) continue;
        currentQuestInfo = Ref<QuestInfo>(quest);
        UnlockLoot(*quest);
        if (gameUIController) {
            gameUIController->ChangeUIElementStates(conflictingUIElements, true);
            if (!quest->uiElementToUnlock.empty())
                gameUIController->ChangeUIElementStates(quest->uiElementToUnlock, true);
        }
    }
    // An index equal to the chain's size makes QuestAt return null, so InitQuest below clears the
    // display, stops the pointers and marks no quest as active.
    SetCurrentQuestIdx(static_cast<int>(questsChain.size()));
    // Keeps CompleteQuestForced from paying for the last quest, which remains in currentQuestInfo.
    currQuestEnded = true;
    currQuestTime = 0.0f;
    InitQuest();
    SaveQuestState();
}

}  // namespace sky
