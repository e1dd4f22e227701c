/*
 * Stands in for the drop service with two independent parts: a call log, and a catalogue that
 * tests fill and lookups read. Calls that would change the world are only logged, while lookups
 * are answered without a log entry.
 */
#pragma once
// A drop service for tests: records its calls and answers the catalogue it
// is given (SetIcon adds or changes one type's icon); throws spawn nothing.
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"
#include "flow/IDropManager.h"
#include "tests/support/CallLog.h"

namespace sky::test {

class FakeDropManager : public MonoBehaviour, public virtual IDropManager {
public:
    static void Describe(TypeBuilder<FakeDropManager>& t) { t.Base<MonoBehaviour>(); }

    CallLog log;
    // If a type is listed twice, the first entry wins, both in SetIcon and in GetWorldLootInfo.
    std::vector<WorldLootInfo> catalogue;

    void SetIcon(DropType dropType, std::shared_ptr<Sprite> icon) {
        for (WorldLootInfo& e : catalogue)
            if (e.dropType == dropType) {
                e.icon = std::move(icon);
                return;
            }
        // A type not yet listed gets an entry with only its type and icon set; the other fields
        // keep their defaults.
        WorldLootInfo entry;
        entry.dropType = dropType;
        entry.icon = std::move(icon);
        catalogue.push_back(std::move(entry));
    }

    std::vector<Ref<LootObject>> SpawnLootOnPoint(const DropInfo* lootInfo, const Vector3& point,
                                                  int additionalLootCount) override {
        // The point is logged as three numbers and the pointer as "obj" or "null": a non-null info
        // at (1, 2.5, 0) with 2 extra gives "SpawnLootOnPoint(obj, 1, 2.5, 0, 2)".
        log.Add("SpawnLootOnPoint", lootInfo, point.x, point.y, point.z, additionalLootCount);
        return {};
    }
    std::vector<Ref<LootObject>> SpawnSingleLootOnPoint(DropType dropType, const Vector3& point, int amount,
                                                        int additionalLootCount) override {
        log.Add("SpawnSingleLootOnPoint", dropType, point.x, point.y, point.z, amount, additionalLootCount);
        return {};
    }
    WorldLootInfo GetWorldLootInfo(DropType dropType) const override {
        for (const WorldLootInfo& e : catalogue)
            if (e.dropType == dropType) return e;
        // An unlisted type yields a default entry, not an error, and its dropType is not set to
        // the one asked for.
        return {};
    }
    void OnLootObjectPickedUp(LootObject* loot) override { log.Add("OnLootObjectPickedUp", loot); }
    void RegisterLootObject(LootObject* loot) override { log.Add("RegisterLootObject", loot); }
    void UnregisterLootObject(LootObject* loot) override { log.Add("UnregisterLootObject", loot); }
    void DeleteAllSpawnedLoot() override { log.Add("DeleteAllSpawnedLoot"); }
    // The position is left out of the log, so tests can check only that the call came.
    void RespawnMeLater(RespawningLootObject* loot, const Vector3&) override { log.Add("RespawnMeLater", loot); }
    std::shared_ptr<Sprite> GetLootInteractIcon() const override { return nullptr; }
};

}  // namespace sky::test
