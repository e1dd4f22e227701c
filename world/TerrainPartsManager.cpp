/*
 * Ties each terraforming site to two stored JSON records through its index: one of swapped sites,
 * one of units paid so far. Start reads both records into memory, replays them onto the sites and
 * then decides which sites are open; level and quest changes repeat only that last decision.
 * Payments and swaps come back from the sites as callbacks, which edit the records in memory and
 * then write them out whole.
 */
#include "world/TerrainPartsManager.h"

#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "engine/core/JsonReader.h"
#include "engine/log/Log.h"
#include "engine/storage/JsonRecord.h"
#include "engine/storage/PlayerPrefs.h"
#include "flow/IGameController.h"
#include "flow/IQuestsManager.h"
#include "framework/EventSO.h"
#include "framework/SystemsManager.h"
#include "world/TerrainPartSwap.h"

namespace sky {

namespace {

// Fractions, strings and booleans are refused, so an entry with the index 2.5 counts as
// unreadable.
bool IsInteger(const Json& j) { return j.is_number_integer() || j.is_number_unsigned(); }

// The stored array under `member`, one entry at a time: readable entries
// are kept, the others dropped. False (with the reason) when anything was
// dropped or the text is no such record.
template <class Entry, class Read>
bool ReadEntries(const std::string& text, const char* member, std::vector<Entry>& out, std::string& error,
                 Read read) {
    out.clear();
    Json json;
    if (!ParseJsonText(text, json, error)) return false;
    if (!json.is_object()) {
        error = std::string("expected a JSON object, found ") + json.type_name();
        return false;
    }
    const auto it = json.find(member);
    if (it == json.end() || !it->is_array()) {
        error = fmt::format("\"{}\" is not a list", member);
        return false;
    }
    std::size_t dropped = 0;
    for (const Json& item : *it) {
        // A fresh entry for every item, so whatever a failed read had already filled in is thrown
        // away with it.
        Entry entry;
        if (read(item, entry)) {
            out.push_back(std::move(entry));
        } else {
            ++dropped;
        }
    }
    if (dropped == 0) return true;
    error = fmt::format("{} unreadable entr{} of \"{}\" dropped", dropped, dropped == 1 ? "y" : "ies", member);
    return false;
}

// Unreadable: a copy under "<key>.bak" before anything overwrites it, and
// the error naming the key.
void KeepUnreadable(const char* key, const std::string& text, const std::string& error) {
    const std::string backupKey = std::string(key) + ".bak";
    PlayerPrefs::SetString(backupKey, text);
    Log::Error("TerrainPartsManager: the stored \"{}\" is unreadable ({}); its readable entries are kept, the text "
               "is kept as \"{}\"",
               key, error, backupKey);
}

}  // namespace

void TerrainPartsManager::Describe(TypeBuilder<TerrainPartsManager>& t) {
    t.Base<MonoBehaviour>();
    t.Field("terrainParts", &TerrainPartsManager::terrainParts);
    t.Field("neededLevel", &TerrainPartsManager::neededLevel).AtLeast(1);
    t.Field("activatingByQuest", &TerrainPartsManager::activatingByQuest);
    t.Field("progressWipedEvent", &TerrainPartsManager::progressWipedEvent);
    t.Inject("questsManager", &TerrainPartsManager::questsManager);
    t.Inject("gameController", &TerrainPartsManager::gameController);
    t.Check([](const TerrainPartsManager& m) {
        // Stored records find their site by index alone, so two sites sharing one would share
        // their progress. With indexes 0, 2, 0 the third insert fails and terrainParts[2].index is
        // refused; an empty Refusal means the list passes.
        std::set<int> seen;
        for (std::size_t i = 0; i < m.terrainParts.size(); ++i)
            if (!seen.insert(m.terrainParts[i].index).second)
                return Refusal{fmt::format("terrainParts[{}].index", i), "must not repeat another site's index"};
        return Refusal{};
    });
}

void TerrainPartsManager::Start() {
    if (EventSO* wiped = progressWipedEvent.Get()) wiped->Subscribe(this, &TerrainPartsManager::OnProgressWiped);
    // Registered before Load, because a restored site looks up its services and reports back to
    // this manager while Load is still running.
    SystemsManager::Register(this);
    Load();
    OnPlayerLevelChanged();
}

void TerrainPartsManager::OnDestroy() {
    if (EventSO* wiped = progressWipedEvent.Get()) wiped->Unsubscribe(this, &TerrainPartsManager::OnProgressWiped);
}

void TerrainPartsManager::OnProgressWiped() {
    // Both records start over empty, so a later save cannot write back entries from before the
    // wipe.
    terrainPartStates = TerrainPartsState{};
    paidStates = TerrainPartsPaidState{};
}

// --- Stored records ----------------------------------------------------------------------

void TerrainPartsManager::ReadStates() {
    const std::string text = PlayerPrefs::GetString(TerrainPartsSaveKey, "");
    terrainPartStates = TerrainPartsState{};
    if (text.empty()) return;
    std::string error;
    const bool whole = ReadEntries(text, "terrainParts", terrainPartStates.terrainParts, error,
                                   [](const Json& item, TerrainPartState& entry) {
                                       if (!item.is_object()) return false;
                                       const auto index = item.find("index");
                                       const auto swapped = item.find("swapped");
                                       if (index == item.end() || !IsInteger(*index)) return false;
                                       if (swapped == item.end() || !swapped->is_boolean()) return false;
                                       return FromJsonValue(*index, entry.index) &&
                                              FromJsonValue(*swapped, entry.swapped);
                                   });
    if (!whole) KeepUnreadable(TerrainPartsSaveKey, text, error);
}

void TerrainPartsManager::ReadPaid() {
    const std::string text = PlayerPrefs::GetString(TerrainPartsPaidKey, "");
    paidStates = TerrainPartsPaidState{};
    if (text.empty()) return;
    std::string error;
    const bool whole =
        ReadEntries(text, "paidParts", paidStates.paidParts, error, [](const Json& item, TerrainPartPaid& entry) {
            if (!item.is_object()) return false;
            const auto index = item.find("index");
            const auto paid = item.find("paid");
            if (index == item.end() || !IsInteger(*index) || !FromJsonValue(*index, entry.index)) return false;
            if (paid == item.end() || !paid->is_array()) return false;
            // One bad unit rejects the whole entry, units already read included, so a site gets
            // back all its stored units or none.
            for (const Json& unit : *paid) {
                const auto type = unit.is_object() ? unit.find("DropType") : unit.end();
                const auto amount = unit.is_object() ? unit.find("Amount") : unit.end();
                if (!unit.is_object() || type == unit.end() || amount == unit.end() || !IsInteger(*type) ||
                    !IsInteger(*amount))
                    return false;
                PaidResource r;
                if (!FromJsonValue(*type, r.DropType) || !FromJsonValue(*amount, r.Amount)) return false;
                entry.paid.push_back(r);
            }
            return true;
        });
    if (!whole) KeepUnreadable(TerrainPartsPaidKey, text, error);
}

void TerrainPartsManager::SaveStates() const { PlayerPrefs::SetString(TerrainPartsSaveKey, ToJson(terrainPartStates)); }

void TerrainPartsManager::SavePaid() const {
    // With nothing paid the key is removed; ReadPaid takes the missing text as no payments and
    // logs nothing.
    if (paidStates.paidParts.empty()) {
        PlayerPrefs::DeleteKey(TerrainPartsPaidKey);
        return;
    }
    PlayerPrefs::SetString(TerrainPartsPaidKey, ToJson(paidStates));
}

void TerrainPartsManager::Load() {
    // Both records are read before any site is restored: a swapped site calls OnTerrainPartChange,
    // which edits the paid units in memory and may save them, so they must already be loaded.
    ReadStates();
    ReadPaid();
    // A copy: restoring a site records it again.
    const std::vector<TerrainPartState> stored = terrainPartStates.terrainParts;
    for (const TerrainPartState& entry : stored)
        for (const IndexedTerrainPart& part : terrainParts)
            if (part.index == entry.index)
                if (TerrainPartSwap* site = part.TerrainPart()) site->SetRelevantState(entry.swapped);
    // Copied only now, after the swaps above have dropped the paid entries of their sites. The
    // copy is needed because a site paid in full swaps inside RestorePaid, which erases from
    // paidStates during this loop.
    const std::vector<TerrainPartPaid> paid = paidStates.paidParts;
    for (const TerrainPartPaid& entry : paid)
        for (const IndexedTerrainPart& part : terrainParts)
            if (part.index == entry.index)
                if (TerrainPartSwap* site = part.TerrainPart()) site->RestorePaid(entry.paid);
}

// --- Opening -----------------------------------------------------------------------------

void TerrainPartsManager::RefreshOpenSites() {
    // Looked up again on each refresh until both are there. Meanwhile the sites stay closed:
    // without a game controller the level is 0, below the lowest allowed neededLevel of 1, and a
    // null quests manager fails the test below.
    if (!gameController || !questsManager) SystemsManager::InjectSystemsTo(this);
    const IGameController* game = gameController.Get();
    const IQuestsManager* quests = questsManager.Get();
    const int level = game ? game->GetPlayerLevel() : 0;
    for (const IndexedTerrainPart& part : terrainParts) {
        TerrainPartSwap* site = part.TerrainPart();
        if (!site) continue;
        const bool open = level >= neededLevel && quests && quests->IsQuestCompleted(activatingByQuest);
        site->SetActive(open);
    }
}

void TerrainPartsManager::OnPlayerLevelChanged() { RefreshOpenSites(); }
void TerrainPartsManager::OnQuestCompleted() { RefreshOpenSites(); }

// --- Changes -------------------------------------------------------------------------------

void TerrainPartsManager::RecordSwapped(int index) {
    auto& list = terrainPartStates.terrainParts;
    // A known index is updated in place, so the list keeps its order. With 2 and 0 stored,
    // recording 0 again moves nothing, while recording 1 appends it as the third entry.
    const auto it = std::find_if(list.begin(), list.end(), [index](const TerrainPartState& s) { return s.index == index; });
    if (it != list.end()) {
        it->swapped = true;
    } else {
        list.push_back({index, true});
    }
}

bool TerrainPartsManager::DropPaid(int index) {
    return std::erase_if(paidStates.paidParts, [index](const TerrainPartPaid& p) { return p.index == index; }) > 0;
}

void TerrainPartsManager::OnTerrainPartChange(TerrainPartSwap* terrainPartSwap) {
    if (!questsManager) SystemsManager::InjectSystemsTo(this);
    bool paidChanged = false;
    for (const IndexedTerrainPart& part : terrainParts) {
        // The loop has no early exit: a site listed under several indexes is recorded and reported
        // to the quests once for each.
        if (part.TerrainPart() != terrainPartSwap) continue;
        RecordSwapped(part.index);
        // DropPaid stands left of the || so that it runs for every matching index; the other way
        // round, one success would skip the later calls and leave their paid entries stored.
        paidChanged = DropPaid(part.index) || paidChanged;
        if (IQuestsManager* quests = questsManager.Get()) quests->OnTerrainCleared();
    }
    SaveStates();
    if (paidChanged) SavePaid();
}

void TerrainPartsManager::OnResourcePaid(TerrainPartSwap* terrainPartSwap, DropType type) {
    // Each call counts exactly one unit. The first unit of type 20 for index 1 creates {1, [{20,
    // 1}]}, the second raises the amount to 2, and a unit of another type gets its own pair.
    const auto part = std::find_if(terrainParts.begin(), terrainParts.end(),
                                   [terrainPartSwap](const IndexedTerrainPart& p) { return p.TerrainPart() == terrainPartSwap; });
    // An unlisted site has no index to store under, so its payment is not recorded.
    if (part == terrainParts.end()) return;
    auto& list = paidStates.paidParts;
    auto entry = std::find_if(list.begin(), list.end(), [&](const TerrainPartPaid& p) { return p.index == part->index; });
    if (entry == list.end()) {
        list.push_back({part->index, {}});
        // push_back may move the list's storage, so the iterator is taken anew.
        entry = list.end() - 1;
    }
    auto unit = std::find_if(entry->paid.begin(), entry->paid.end(), [type](const PaidResource& r) { return r.DropType == type; });
    if (unit == entry->paid.end()) {
        entry->paid.push_back({type, 1});
    } else {
        unit->Amount += 1;
    }
    SavePaid();
}

}  // namespace sky
