/*
 * Keeps the progress of every achievement task in memory and mirrors it to PlayerPrefs as JSON.
 * Awake loads the record and gives each reachable tier a state; after that an event walks all
 * tiers, adds to the first matching task of each and stores the result in one write. `changed_`
 * carries the need to write from the code that edits a state up to the code that stores. The
 * progress queries read the same record but create nothing, so a tier without a state counts as
 * not started.
 */
#include "flow/AchievementManager.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/JsonReader.h"
#include "engine/log/Log.h"
#include "engine/storage/JsonRecord.h"
#include "engine/storage/PlayerPrefs.h"
#include "flow/AchievementInfo.h"
#include "flow/QuestInfo.h"
#include "framework/EventSO.h"
#include "services/AnalyticsManager.h"
#include "ui/IGameUIController.h"

namespace sky {

void AchievementManager::Describe(TypeBuilder<AchievementManager>& t) {
    t.Base<MonoBehaviour>();
    t.Field("availableAchievements", &AchievementManager::availableAchievements);
    t.Field("progressWipedEvent", &AchievementManager::progressWipedEvent);
    t.Inject("gameUIController", &AchievementManager::gameUIController);
    t.Inject("analyticsManager", &AchievementManager::analyticsManager);
}

// --- Lifecycle -----------------------------------------------------------------

void AchievementManager::Awake() {
    // LoadState clears both the record and `changed_`, so it must come before EnsureAllStates; the
    // other way round the new states would be thrown away.
    LoadState();
    EnsureAllStates();
    if (changed_) Store();
}

void AchievementManager::Start() {
    if (EventSO* wiped = progressWipedEvent.Get()) wiped->Subscribe(this, &AchievementManager::OnProgressWiped);
}

void AchievementManager::OnDestroy() {
    // The event holds a pointer to this object, so the subscription has to end before the object
    // does.
    if (EventSO* wiped = progressWipedEvent.Get()) wiped->Unsubscribe(this, &AchievementManager::OnProgressWiped);
}

void AchievementManager::OnProgressWiped() {
    // The store was emptied: nothing of the old record may be written back.
    achievementsState = {};
    // RewardTaken sits on the tier and not in the record, so emptying the record does not reset
    // it, and GetCurrentAchievementTier reads it.
    ForEachTier([](AchievementInfo& tier) { tier.RewardTaken = false; });
    EnsureAllStates();
    Store();
}

// --- The record ------------------------------------------------------------------

void AchievementManager::LoadState() {
    achievementsState = {};
    changed_ = false;
    const std::string text = PlayerPrefs::GetString(AchievementsSavesPrefsKey, "");
    // No stored text is a normal first start, not an error; EnsureAllStates then creates every
    // state.
    if (text.empty()) return;
    OrderedJson json;
    std::string error;
    // Entries collect in a local record that is moved over only when all of them are good, so a
    // failure halfway leaves the empty record set above.
    AchievementsState read;
    bool ok = ParseJsonText(text, json, error) && json.is_object();
    if (ok) {
        // Every entry whole, or the record counts as unreadable: a state read
        // in part would lose that tier's progress without a word.
        const auto it = json.find("AchievementsStates");
        ok = it != json.end() && it->is_array();
        for (std::size_t i = 0; ok && i < it->size(); ++i) {
            const OrderedJson& entry = (*it)[i];
            AchievementState state;
            ok = entry.is_object() && entry.contains("ID") && entry.contains("Progress") &&
                 FromJsonValue(entry["ID"], state.ID) && FromJsonValue(entry["Progress"], state.Progress);
            if (ok) read.AchievementsStates.push_back(std::move(state));
        }
        if (!ok) error = "no readable \"AchievementsStates\" list";
    } else if (error.empty()) {
        // The text parsed but is not an object, for example an array, so the parser left no
        // message of its own.
        error = std::string("found ") + json.type_name();
    }
    if (!ok) {
        const std::string backupKey = std::string(AchievementsSavesPrefsKey) + ".bak";
        // Saved now because Awake soon writes fresh states over the main key. There is one backup
        // key, so a later unreadable record replaces an earlier backup.
        PlayerPrefs::SetString(backupKey, text);
        Log::Error("AchievementManager: the stored \"{}\" is unreadable ({}); every achievement starts again, the "
                   "text is kept as \"{}\"",
                   AchievementsSavesPrefsKey, error, backupKey);
        return;
    }
    achievementsState = std::move(read);
}

void AchievementManager::Store() const {
    PlayerPrefs::SetString(AchievementsSavesPrefsKey, ToJson(achievementsState));
}

template <class F>
void AchievementManager::ForEachTier(F visit) const {
    // A snapshot: a visit may not change the list under the walk.
    const std::vector<Ref<AchievementInfo>> firstTiers = availableAchievements;
    for (const Ref<AchievementInfo>& first : firstTiers) {
        // The set is new for each chain: a loop A, B, A ends after B, while a tier reachable from
        // two first tiers is visited once in each walk.
        std::unordered_set<const AchievementInfo*> seen;
        for (AchievementInfo* tier = first.Get(); tier && seen.insert(tier).second;
             tier = tier->nextTierAchievement.Get())
            visit(*tier);
    }
}

void AchievementManager::EnsureAllStates() {
    ForEachTier([this](AchievementInfo& tier) { EnsureState(tier); });
}

// Searches in list order, so the first of two entries with the same id wins. The pointer leads
// into the vector and is good only until the next entry is appended.
const AchievementState* AchievementManager::FindState(const std::string& id) const {
    const auto& states = achievementsState.AchievementsStates;
    const auto it = std::find_if(states.begin(), states.end(), [&](const AchievementState& s) { return s.ID == id; });
    return it == states.end() ? nullptr : &*it;
}

AchievementState& AchievementManager::EnsureState(const AchievementInfo& tier) {
    const std::size_t tasks = tier.tasks.size();
    // The cast is sound because this method is not const, so the record behind the pointer is not
    // const either.
    if (AchievementState* state = const_cast<AchievementState*>(FindState(tier.id))) {
        // A list written for other tasks (the tier was edited) is fitted to the current ones.
        if (state->Progress.size() != tasks) {
            // The fit goes by position: {3, 5} becomes {3, 5, 0} for three tasks and {3} for one.
            // Tasks reordered without a change in number are not noticed, and each number stays at
            // its index.
            state->Progress.resize(tasks, 0);
            changed_ = true;
        }
        return *state;
    }
    achievementsState.AchievementsStates.push_back({tier.id, std::vector<int>(tasks, 0)});
    changed_ = true;
    // The reference is good only until the next append, so callers use it at once and do not keep
    // it over another EnsureState call.
    return achievementsState.AchievementsStates.back();
}

// --- Events ----------------------------------------------------------------------

void AchievementManager::IncrementAchievementProgress(QuestTaskType taskType, int amount,
                                                      const QuestTaskParam& param) {
    ForEachTier([&](AchievementInfo& tier) { IncrementCertainAchievementProgress(tier, taskType, amount, param); });
    // One write per event: the text is the one each tier's own write would have left.
    if (changed_) Store();
    // Cleared after the write so that a later event matching no task leaves the store alone.
    changed_ = false;
}

void AchievementManager::IncrementCertainAchievementProgress(AchievementInfo& tier, QuestTaskType taskType, int amount,
                                                             const QuestTaskParam& param) {
    int taskIndex = -1;
    // An event without a parameter counts only for task types that work without one; otherwise the
    // index stays -1 and no task advances.
    if (HasParam(param) || QuestInfo::IsTaskWithoutParam(taskType)) {
        for (std::size_t i = 0; i < tier.tasks.size(); ++i) {
            const QuestTask& task = tier.tasks[i];
            if (task.questTaskType == taskType && task.MatchesAchievementEvent(param)) {
                taskIndex = static_cast<int>(i);
                // One event advances one task per tier: a second task that would also match gets
                // nothing.
                break;
            }
        }
    }
    // Comes before the index test, so a missing or misfitted state is put right even when the
    // event matches no task.
    AchievementState& state = EnsureState(tier);
    if (taskIndex < 0 || taskIndex >= static_cast<int>(state.Progress.size())) return;
    const int needed = tier.tasks[static_cast<std::size_t>(taskIndex)].neededAmount;
    int& progress = state.Progress[static_cast<std::size_t>(taskIndex)];
    // Written even when the task was full already and nothing changes.
    changed_ = true;
    // This return is what keeps a completion from being reported twice: once every task is full,
    // further events stop here and never reach the completion test.
    if (progress >= needed) return;
    // Capped at the need: progress 8 plus amount 5 with 10 needed stores 10, not 13.
    progress = std::min(progress + amount, needed);
    if (CheckAchievementCompletion(&tier)) CompleteAchievement(tier);
}

void AchievementManager::CompleteAchievement(AchievementInfo& tier) {
    // Completion is not stored as a flag; it is worked out from the progress numbers whenever it
    // is asked for. Either service may be absent and is then skipped.
    if (gameUIController) gameUIController->ShowNewAchievementsIndicator(&tier);
    if (analyticsManager) analyticsManager->SendAchievementGetEvent(tier.title);
    changed_ = true;
}

// --- Queries ---------------------------------------------------------------------

int AchievementManager::GetAchievementTiersCount(const AchievementInfo* achievement) const {
    int count = 0;
    // Guards against a looping chain, in which each tier is counted once. A null achievement gives
    // 0.
    std::unordered_set<const AchievementInfo*> seen;
    for (const AchievementInfo* tier = achievement; tier && seen.insert(tier).second;
         tier = tier->nextTierAchievement.Get())
        ++count;
    return count;
}

int AchievementManager::GetCurrentAchievementTier(AchievementInfo* achievement,
                                                  Ref<AchievementInfo>& currentTierAchievement) const {
    int passed = 0;
    AchievementInfo* tier = achievement;
    std::unordered_set<const AchievementInfo*> seen;
    while (tier && seen.insert(tier).second) {
        AchievementInfo* next = tier->nextTierAchievement.Get();
        // A tier is passed only when it is complete, its reward is taken and another tier follows,
        // so the last tier stays current even after its reward. With three tiers, the first two
        // finished and taken, the result is 2 and the third tier is handed back.
        if (!next || !tier->RewardTaken || !CheckAchievementCompletion(tier)) break;
        tier = next;
        ++passed;
    }
    currentTierAchievement = Ref<AchievementInfo>(tier);
    return passed;
}

int AchievementManager::GetAchievementFullProgress(const AchievementInfo* achievement) const {
    if (!achievement) return 0;
    const AchievementState* state = FindState(achievement->id);
    if (!state) return 0;
    int sum = 0;
    for (int p : state->Progress) sum += p;
    return sum;
}

float AchievementManager::GetAchievementProgressPercentage(const AchievementInfo* achievement) const {
    if (!achievement) return 0.0f;
    // The test also keeps the division below from having a zero divisor.
    const int needed = achievement->GetNeededProgress();
    // A tier that needs nothing is done.
    if (needed <= 0) return 1.0f;
    // 30 of 40 gives 0.75. The clamp matters when a task's need was lowered after progress was
    // stored, which can put the sum above the need.
    return std::clamp(static_cast<float>(GetAchievementFullProgress(achievement)) / static_cast<float>(needed), 0.0f,
                      1.0f);
}

bool AchievementManager::CheckAchievementCompletion(const AchievementInfo* achievement) const {
    if (!achievement) return false;
    const AchievementState* state = FindState(achievement->id);
    if (!state) return false;
    // Compared task by task, since sums can mislead: with needs lowered to {5, 5}, progress {8, 2}
    // adds up to 10 but the second task is still short.
    for (std::size_t i = 0; i < state->Progress.size(); ++i) {
        // An entry with no task behind it needs 0 and so does not hold the tier back. A tier
        // without tasks has an empty list and counts as complete once its state exists.
        const int needed = i < achievement->tasks.size() ? achievement->tasks[i].neededAmount : 0;
        if (state->Progress[i] < needed) return false;
    }
    return true;
}

}  // namespace sky
