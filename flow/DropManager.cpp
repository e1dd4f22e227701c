/*
 * Turns rolled or requested drops into pooled pickups and remembers which pickups are out and
 * which ids were collected. A throw finds the type's catalogue entry, checks its template, takes a
 * pickup from the pool, tracks it and launches it towards a scattered spot. The collected ids are
 * read in Awake, grow with pickups and are compared when a pickup registers, so loading has to
 * come before registering. Respawning pickups wait in a queue that Update serves by time. The
 * lists hold references that are tested before use, because a pickup can be destroyed while it is
 * still listed.
 */
#include "flow/DropManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/storage/JsonRecord.h"
#include "engine/storage/PlayerPrefs.h"
#include "flow/DropInfo.h"
#include "flow/IGameController.h"
#include "flow/LootObject.h"
#include "flow/RespawningLootObject.h"
#include "framework/EventSO.h"
#include "framework/PoolSystem.h"
#include "hero/PlayerController.h"

namespace sky {

void DropManager::Describe(TypeBuilder<DropManager>& t) {
    t.Base<MonoBehaviour>();
    t.Field("worldLootInfos", &DropManager::worldLootInfos);
    t.Field("dropSpreadRadius", &DropManager::dropSpreadRadius).NonNegative();
    // The cap is applied with std::min, so a negative value here would take units away from a
    // throw instead of limiting the extras.
    t.Field("maxAdditionalLootCount", &DropManager::maxAdditionalLootCount).NonNegative();
    t.Field("lootInteractIcon", &DropManager::lootInteractIcon);
    t.Field("groundMask", &DropManager::groundMask);
    t.Field("progressWipedEvent", &DropManager::progressWipedEvent);
    t.Inject("gameController", &DropManager::gameController);
}

// Pairs the pickup types that SpawnLootOnPoint withholds once the hero has the spell. A type
// outside this list is thrown whatever the hero owns.
DropManager::DropManager()
    : pickupSpells{{DropType::StealthSpell, MagicSchool::Stealth},
                   {DropType::FrostSpell, MagicSchool::Frost},
                   {DropType::FireSpell, MagicSchool::Fire},
                   {DropType::TelekinesisSpell, MagicSchool::Telekinesis},
                   {DropType::PoisonSpell, MagicSchool::Poison},
                   {DropType::LightningSpell, MagicSchool::Electricity}} {}

// --- Lifecycle -------------------------------------------------------------------

void DropManager::Awake() {
    // Read first, because RegisterLootObject parks one-time pickups by comparing them with these
    // ids.
    LoadDropState();
    // Templates are built now, so a pickup prefab the field checks refuse is
    // reported (file and JSON path) when the game starts, not at a first throw.
    for (const WorldLootInfo& entry : worldLootInfos)
        if (entry.lootObjectPrefab) (void)entry.lootObjectPrefab.Get();
}

void DropManager::Start() {
    if (EventSO* wiped = progressWipedEvent.Get()) wiped->Subscribe(this, &DropManager::OnProgressWiped);
}

void DropManager::OnDestroy() {
    // Pairs with the subscription in Start, so the event does not go on calling a destroyed
    // service.
    if (EventSO* wiped = progressWipedEvent.Get()) wiped->Unsubscribe(this, &DropManager::OnProgressWiped);
}

void DropManager::Update() {
    const float now = Time::time();
    // Due entries leave the queue before any is served: a pickup that comes
    // back may queue again.
    std::vector<RespawnLoot> due;
    // The predicate also copies each due entry into the local list before it is erased. An entry
    // is due only once its time is strictly past; one that equals the current time waits for the
    // next frame.
    std::erase_if(respawnLootObjects, [&](const RespawnLoot& entry) {
        if (entry.nextRespawnTime >= now) return false;
        due.push_back(entry);
        return true;
    });
    for (const RespawnLoot& entry : due) {
        // A pickup destroyed meanwhile (its level unloaded, the pools reset) has nothing to come back from.
        const RespawningLootObject* original = entry.lootObject.Get();
        if (!original) continue;
        RespawningLootObject* back =
            PoolSystem::GetInstanceAtPosition(*original, original->GetName(), entry.SpawnPosition);
        // Enabling can send a pickup straight back to the pool, so the effect plays only on one
        // that stayed active.
        if (back && back->gameObject().activeInHierarchy()) back->PlayEmergeEffect();
    }
}

// --- The stored ids --------------------------------------------------------------

void DropManager::LoadDropState() {
    // Cleared before reading, so that an empty store means no ids and a repeated load does not add
    // to the old list.
    dropState = DropState{};
    const std::string text = PlayerPrefs::GetString(DropStatePrefsKey, "");
    if (text.empty()) return;
    OrderedJson json;
    std::string error;
    bool readable = ParseJsonText(text, json, error) && json.is_object();
    // Text that parses but is not an object may come without an error message; its JSON type then
    // serves as the reason in the log.
    if (!readable && error.empty()) error = std::string("found ") + json.type_name();
    if (readable) {
        const auto it = json.find("DroppedIDs");
        // A missing key counts as an empty list; only a key with the wrong content makes the
        // record unreadable.
        if (it != json.end() && !FromJsonValue(*it, dropState.DroppedIDs)) {
            readable = false;
            error = "\"DroppedIDs\" is not a list of texts";
        }
    }
    if (readable) return;
    const std::string backupKey = std::string(DropStatePrefsKey) + ".bak";
    // The next SaveDropState overwrites the main key, so the unreadable text has to be copied now.
    // An earlier backup is replaced.
    PlayerPrefs::SetString(backupKey, text);
    dropState = DropState{};
    Log::Error("DropManager: the stored \"{}\" is unreadable ({}); no one-time pickup counts as collected, the text "
               "is kept as \"{}\"",
               DropStatePrefsKey, error, backupKey);
}

void DropManager::SaveDropState() const { PlayerPrefs::SetString(DropStatePrefsKey, ToJson(dropState)); }

// Only the ids in memory are dropped and nothing is written. Tracked pickups and the respawn queue
// stay as they are.
void DropManager::OnProgressWiped() {
    // The store was emptied: nothing collected any more.
    dropState = DropState{};
}

// Records any non-empty id, whether or not the pickup is a one-time one, and saves at once.
// Tracking is not touched here; that is left to UnregisterLootObject.
void DropManager::OnLootObjectPickedUp(LootObject* loot) {
    if (!loot || loot->ID().empty()) return;
    dropState.DroppedIDs.push_back(loot->ID());
    SaveDropState();
}

// --- Tracking ----------------------------------------------------------------------

void DropManager::RegisterLootObject(LootObject* loot) {
    if (!loot) return;
    const auto& ids = dropState.DroppedIDs;
    if (loot->SpawnOnceByID() && !loot->ID().empty() && std::find(ids.begin(), ids.end(), loot->ID()) != ids.end()) {
        // Collected in an earlier run: parked at once, never tracked.
        PoolSystem::ReturnToPool(loot);
        return;
    }
    Track(loot);
}

// Dead references are pruned on each call, which keeps the list from growing with destroyed
// pickups. A pickup that is already listed is not added twice.
void DropManager::Track(LootObject* loot) {
    std::erase_if(lootObjects, [](const Ref<LootObject>& r) { return !r; });
    if (!IsTracked(loot)) lootObjects.emplace_back(loot);
}

void DropManager::UnregisterLootObject(LootObject* loot) {
    std::erase_if(lootObjects, [loot](const Ref<LootObject>& r) { return !r || r.Get() == loot; });
}

// Expects a live pickup: a reference whose object is gone yields null and would match a null
// argument.
bool DropManager::IsTracked(const LootObject* loot) const {
    return std::any_of(lootObjects.begin(), lootObjects.end(), [loot](const Ref<LootObject>& r) { return r.Get() == loot; });
}

std::size_t DropManager::TrackedCount() const {
    return static_cast<std::size_t>(
        std::count_if(lootObjects.begin(), lootObjects.end(), [](const Ref<LootObject>& r) { return static_cast<bool>(r); }));
}

void DropManager::DeleteAllSpawnedLoot() {
    // Walks a copy, because returning a pickup may lead to UnregisterLootObject, which erases from
    // the list being walked.
    const std::vector<Ref<LootObject>> copy = lootObjects;
    for (const Ref<LootObject>& r : copy)
        if (LootObject* loot = r.Get()) loot->ReturnToPool();
    lootObjects.clear();
}

// Stores an absolute time: queued at 100 with a respawn time of 30, the pickup is served in the
// first Update after 130. Queuing it twice serves it twice.
void DropManager::RespawnMeLater(RespawningLootObject* respawningLootObject, const Vector3& spawnPos) {
    if (!respawningLootObject) return;
    respawnLootObjects.push_back(
        {Ref<RespawningLootObject>(respawningLootObject), Time::time() + respawningLootObject->RespawnTime(), spawnPos});
}

// --- The catalogue -------------------------------------------------------------------

const WorldLootInfo* DropManager::FindEntry(DropType dropType) const {
    // The first entry of a type wins. The pointer leads into worldLootInfos and holds only while
    // that vector is unchanged.
    const auto it = std::find_if(worldLootInfos.begin(), worldLootInfos.end(),
                                 [dropType](const WorldLootInfo& e) { return e.dropType == dropType; });
    return it == worldLootInfos.end() ? nullptr : &*it;
}

WorldLootInfo DropManager::GetWorldLootInfo(DropType dropType) const {
    const WorldLootInfo* entry = FindEntry(dropType);
    return entry ? *entry : WorldLootInfo{};
}

const LootObject* DropManager::TemplateFor(DropType dropType, const WorldLootInfo* entry) {
    const LootObject* tmpl = entry ? entry->lootObjectPrefab.Get() : nullptr;
    // insert reports true only for a type not yet in the set, which limits the log to one line per
    // type.
    if (!tmpl && reportedMissing.insert(dropType).second)
        Log::Error("DropManager: {} has {}; its loot is not thrown", EnumToString(dropType),
                   entry ? "no pickup template that builds" : "no entry in the loot catalogue");
    return tmpl;
}

// --- Throws --------------------------------------------------------------------------

Vector3 DropManager::ScatterOffset() const {
    // x and z of a point inside the unit sphere: offsets gather towards the middle.
    const Vector3 p = Random::insideUnitSphere();
    // With a radius of 2, a point (0.5, 0.8, -0.3) becomes (1.0, 0, -0.6); the height is
    // discarded.
    return {p.x * dropSpreadRadius, 0.0f, p.z * dropSpreadRadius};
}

LootObject* DropManager::TakePickup(const WorldLootInfo& entry, const Vector3& point) {
    LootObject* loot = PoolSystem::GetInstanceAtPosition(entry.lootObjectPrefab, point);
    // A pickup that sent itself back while being enabled is not thrown.
    if (!loot || !loot->gameObject().activeInHierarchy()) return nullptr;
    return loot;
}

std::vector<Ref<LootObject>> DropManager::SpawnLootOnPoint(const DropInfo* lootInfo, const Vector3& point,
                                                           int additionalLootCount) {
    std::vector<Ref<LootObject>> result;
    if (!lootInfo) return result;
    const Ref<PlayerController> hero = gameController ? gameController->GetPlayerController() : Ref<PlayerController>();
    const std::vector<DropUnit> units = lootInfo->GetRandomDrop();

    const auto allowsExtra = [this](DropType type) {
        const WorldLootInfo* e = FindEntry(type);
        return e && e->extraAmountAvailable;
    };
    // Counts rolled units, not distinct types, so two units of one type make two shares. Owned
    // spells are skipped only later, and their share is not passed on.
    const int n = static_cast<int>(std::count_if(units.begin(), units.end(),
                                                 [&](const DropUnit& u) { return allowsExtra(u.DropType); }));
    // Seven extras over three units give 7 / 3 = 2 each and the remainder is dropped. The test for
    // zero keeps the division from running when no unit takes extras.
    const int extraPerUnit = n == 0 ? 0 : std::min(additionalLootCount, maxAdditionalLootCount) / n;

    for (const DropUnit& unit : units) {
        // Owned spells are skipped only when there is a hero to ask.
        const auto spell = std::find_if(pickupSpells.begin(), pickupSpells.end(),
                                        [&](const auto& p) { return p.first == unit.DropType; });
        if (spell != pickupSpells.end() && hero && hero->HasSpell(spell->second)) continue;

        const WorldLootInfo* entry = FindEntry(unit.DropType);
        const int count = unit.Amount + (entry && entry->extraAmountAvailable ? extraPerUnit : 0);
        if (count <= 0) continue;
        // A template exists only where an entry does, which is why the entry is dereferenced below
        // without a check of its own.
        if (!TemplateFor(unit.DropType, entry)) continue;
        for (int i = 0; i < count; ++i) {
            LootObject* loot = TakePickup(*entry, point);
            if (!loot) continue;
            const Vector3 origin = point + ScatterOffset();
            RaycastHit hit;
            // The ray starts at the scattered spot and looks down at most GroundRayLength. Without
            // a hit the spot itself, at the height of the throw, is used.
            const Vector3 landing =
                Physics::Raycast(origin, Vector3::down(), hit, GroundRayLength, groundMask) ? hit.point : origin;
            // Covers pickups that did not register themselves; for those that did, the duplicate
            // check makes this a no-op.
            Track(loot);
            result.emplace_back(loot);
            loot->Launch(landing + Vector3::up() * TableLandingHeight);
        }
    }
    return result;
}

std::vector<Ref<LootObject>> DropManager::SpawnSingleLootOnPoint(DropType dropType, const Vector3& point, int amount,
                                                                 int additionalLootCount) {
    std::vector<Ref<LootObject>> result;
    const WorldLootInfo* entry = FindEntry(dropType);
    // The whole capped extra goes to the one type: amount 2 with 15 extras and a cap of 10 gives
    // 12. No chance is rolled and owned spells are not withheld.
    const int count =
        amount + (entry && entry->extraAmountAvailable ? std::min(additionalLootCount, maxAdditionalLootCount) : 0);
    // The count is tested first, so an empty request does not log a missing template.
    if (count <= 0 || !TemplateFor(dropType, entry)) return result;
    for (int i = 0; i < count; ++i) {
        LootObject* loot = TakePickup(*entry, point);
        if (!loot) continue;
        const Vector3 offset = ScatterOffset();
        Track(loot);
        result.emplace_back(loot);
        // No ground ray here: the landing height is measured from the given point, so a point at
        // height 3 gives 4.25.
        loot->Launch(point + offset + Vector3::up() * SingleLandingHeight);
    }
    return result;
}

}  // namespace sky
