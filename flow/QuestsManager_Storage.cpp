// QuestsManager: the stored keys, the quest count, the A/B groups and the
// reset after a wipe of the store.
#include <algorithm>
#include <charconv>

#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/storage/PlayerPrefs.h"
#include "flow/IGameController.h"
#include "flow/QuestInfo.h"
#include "flow/QuestsManager.h"
#include "framework/EventSO.h"
#include "services/AnalyticsManager.h"
#include "ui/IGameUIController.h"

namespace sky {
namespace {

// Empty parts are kept: "a;;b" gives three parts and an empty text gives one empty part, so
// callers test for empty text first. For the last part `end` is npos, and substr cuts the
// oversized count at the end of the text.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// Succeeds only when the whole text is one number that fits an int. from_chars skips no leading
// blanks and stops at the first foreign character, so "12x" fails on `stop == end` and " 12" fails
// at once.
bool ParseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && stop == end;
}

// The key is built from the quest's position in the chain, not the group's place in its list, so
// reordering the groups keeps the stored choices.
std::string GroupKey(int indexUpdatedQuest) {
    return std::string(QuestsManager::QuestUpdateAbTestPrefsKey) + std::to_string(indexUpdatedQuest);
}

}  // namespace

// --- The current quest ------------------------------------------------------------------

void QuestsManager::SaveQuestState() const {
    PlayerPrefs::SetInt(QuestPrefsKey, currentQuestIdx);
    // With no progress the older text stays in the store; ReadStoredProgress compares the list's
    // length with the quest's before using it.
    if (currentQuestProgress.empty()) return;
    std::string text;
    for (std::size_t i = 0; i < currentQuestProgress.size(); ++i)
        text += (i == 0 ? "" : ",") + std::to_string(currentQuestProgress[i]);
    PlayerPrefs::SetString(QuestProgressPrefsKey, text);
}

// Moves the index and counts the step in the stored total. Any forward move adds one whatever its
// length: 3 to 4 and 3 to 7 both count once. A jump from 0 past 1 adds nothing, nor does moving
// back. The index itself is stored by SaveQuestState.
void QuestsManager::SetCurrentQuestIdx(int value) {
    int total = PlayerPrefs::GetInt(TotalQuestPrefsKey, 0);
    if (value > currentQuestIdx && !(currentQuestIdx == 0 && value > 1)) total += 1;
    PlayerPrefs::SetInt(TotalQuestPrefsKey, total);
    // Assigned last, because the test above compares against the old index.
    currentQuestIdx = value;
}

int QuestsManager::ReadStoredQuestIndex() const {
    // With 10 quests, 0 to 10 are accepted; 11 or -1 is copied to the backup key and 0 is
    // returned.
    const int stored = PlayerPrefs::GetInt(QuestPrefsKey, 0);
    // The length itself is the state after skipping every quest.
    if (stored >= 0 && stored <= static_cast<int>(questsChain.size())) return stored;
    const std::string backupKey = std::string(QuestPrefsKey) + ".bak";
    PlayerPrefs::SetInt(backupKey, stored);
    Log::Error("QuestsManager: the stored \"{}\" {} lies outside the chain of {} quests; the chain starts at 0 (the "
               "value is kept as \"{}\")",
               QuestPrefsKey, stored, questsChain.size(), backupKey);
    return 0;
}

// All or nothing: the list is parsed into `read` first, and `progress` stays at its zero values
// unless every part parses and the count matches.
std::vector<int> QuestsManager::ReadStoredProgress(const QuestInfo* quest) const {
    std::vector<int> progress = ZeroProgress(quest);
    const std::string text = PlayerPrefs::GetString(QuestProgressPrefsKey, "");
    if (text.empty()) return progress;
    std::vector<int> read;
    for (const std::string& part : Split(text, ',')) {
        int value = 0;
        if (!ParseInt(part, value)) {
            const std::string backupKey = std::string(QuestProgressPrefsKey) + ".bak";
            PlayerPrefs::SetString(backupKey, text);
            Log::Error("QuestsManager: the stored \"{}\" \"{}\" is not a list of whole numbers; the quest starts "
                       "from nothing (the text is kept as \"{}\")",
                       QuestProgressPrefsKey, text, backupKey);
            return progress;
        }
        read.push_back(value);
    }
    // A list written for other tasks (an edited quest, or the text a task-less quest left behind).
    if (!quest || read.size() != progress.size()) return progress;
    // Amounts are pulled into the task's range: with 5 needed, a stored 9 becomes 5 and -2 becomes
    // 0. The inner max keeps the upper bound from falling below 0, which std::clamp does not
    // allow.
    for (std::size_t i = 0; i < read.size(); ++i)
        progress[i] = std::clamp(read[i], 0, std::max(0, quest->questTasks[i].neededAmount));
    return progress;
}

// --- Completed quests that do not repeat ---------------------------------------------------------

void QuestsManager::ReadNonLoopedCompletedQuests() {
    nonLoopedCompletedQuestsIds.clear();
    const std::string text = PlayerPrefs::GetString(NonLoopedCompletedQuestsKey, "");
    // Without the test, Split would turn an empty text into a list holding one empty id.
    if (!text.empty()) nonLoopedCompletedQuestsIds = Split(text, ';');
}

// Ids are joined by ';', so an id containing that character would come back as two. An empty list
// is written too, replacing the earlier text.
void QuestsManager::StoreNonLoopedCompletedQuests() const {
    std::string text;
    for (std::size_t i = 0; i < nonLoopedCompletedQuestsIds.size(); ++i)
        text += (i == 0 ? "" : ";") + nonLoopedCompletedQuestsIds[i];
    PlayerPrefs::SetString(NonLoopedCompletedQuestsKey, text);
}

// A start outside the chain falls back to 0. An empty chain also gives 0, so the result is an
// index only when the chain has quests.
int QuestsManager::RepeatIndex() const {
    const int size = static_cast<int>(questsChain.size());
    return repeatingChainStartIdx >= 0 && repeatingChainStartIdx < size ? repeatingChainStartIdx : 0;
}

// --- A/B groups -------------------------------------------------------------------------

void QuestsManager::AbTestQuestsUpdate() {
    if (questsChain.empty() || branchingQuestsForAbTest.empty()) return;
    for (AbTestBranchingQuests& group : branchingQuestsForAbTest) {
        const int alternatives = static_cast<int>(group.BranchingQuests.size());
        if (alternatives == 0 || group.IndexUpdatedQuest < 0 ||
            group.IndexUpdatedQuest >= static_cast<int>(questsChain.size()))
            continue;
        const std::string key = GroupKey(group.IndexUpdatedQuest);
        // The -1 default marks a group without a stored choice and leads to a draw. With 3
        // alternatives a stored 2 is kept and a stored 3 is drawn again.
        group.IndexAbTestQuest = PlayerPrefs::GetInt(key, -1);
        // A choice the group no longer offers (its list was shortened) is drawn again.
        if (group.IndexAbTestQuest < 0 || group.IndexAbTestQuest >= alternatives) {
            group.IndexAbTestQuest = Random::Range(0, alternatives);
            if (analyticsManager) analyticsManager->SendAppMetricaEvent("quest_group_abc", "group", group.IndexAbTestQuest);
            PlayerPrefs::SetInt(key, group.IndexAbTestQuest);
        }
        questsChain[static_cast<std::size_t>(group.IndexUpdatedQuest)] =
            group.BranchingQuests[static_cast<std::size_t>(group.IndexAbTestQuest)];
    }
}

// `indexQuestAbTest` is a place in the list of groups, while the chain slot comes from the group's
// IndexUpdatedQuest. All arguments are checked before the wipe, so a bad one leaves the stored
// progress untouched.
void QuestsManager::ForceAbTestQuestsUpdate(int indexQuestAbTest, int indexBranchQuest) {
    if (questsChain.empty() || branchingQuestsForAbTest.empty()) return;
    if (indexQuestAbTest < 0 || indexQuestAbTest >= static_cast<int>(branchingQuestsForAbTest.size())) return;
    AbTestBranchingQuests& group = branchingQuestsForAbTest[static_cast<std::size_t>(indexQuestAbTest)];
    if (indexBranchQuest < 0 || indexBranchQuest >= static_cast<int>(group.BranchingQuests.size())) return;
    if (group.IndexUpdatedQuest < 0 || group.IndexUpdatedQuest >= static_cast<int>(questsChain.size())) return;

    SkipAllQuests();
    PlayerPrefs::DeleteAll();
    // Everyone drops what it holds of the old progress (this service too,
    // OnProgressWiped) before anything is written again; the game controller
    // then starts a new game at the first level.
    EventSO* wiped = progressWipedEvent.Get();
    if (wiped) wiped->Invoke();

    // Must follow the event: OnProgressWiped sets every group's choice to -1 and restores the
    // authored chain, which would undo these writes. The `group` reference stays valid because
    // that handler changes the groups in place.
    group.IndexAbTestQuest = indexBranchQuest;
    if (analyticsManager) analyticsManager->SendAppMetricaEvent("quest_group_abc", "group", indexBranchQuest);
    PlayerPrefs::SetInt(GroupKey(group.IndexUpdatedQuest), indexBranchQuest);
    questsChain[static_cast<std::size_t>(group.IndexUpdatedQuest)] =
        group.BranchingQuests[static_cast<std::size_t>(indexBranchQuest)];
    SetCurrentQuestIdx(0);
    // Read after the slot was replaced, so a group that updates slot 0 supplies its new quest
    // here.
    currentQuestInfo = questsChain.front();
    // Without the channel nobody starts the new game: the level restarts instead.
    if (!wiped && gameController) gameController->RestartLevel(true);
}

// Returns the service's memory to a state without a quest and writes nothing to the store itself.
// Pending calls and routines are stopped first, so none of them runs on against the cleared quest.
void QuestsManager::OnProgressWiped() {
    CancelInvoke();
    StopPointerRoutine();
    if (IsRoutineRunning(completionViewRoutine)) StopRoutine(completionViewRoutine);
    completionViewRoutine = {};
    // Set directly, because SetCurrentQuestIdx would write the total back into the store just
    // emptied.
    currentQuestIdx = 0;
    currentQuestProgress.clear();
    progressShared_ = false;
    nonLoopedCompletedQuestsIds.clear();
    // Undoes the A/B replacements, which overwrite chain slots. An empty authored copy leaves the
    // chain as it is.
    if (!authoredChain_.empty()) questsChain = authoredChain_;
    for (AbTestBranchingQuests& group : branchingQuestsForAbTest) group.IndexAbTestQuest = -1;
    currentQuestInfo = {};
    questIsActive = false;
    currQuestEnded = false;
    currQuestTime = 0.0f;
    showTimeLeft = -1.0f;
    if (gameUIController) gameUIController->SetStartQuestButtonState(false);
}

}  // namespace sky
