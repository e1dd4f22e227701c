#pragma once
// The drop service: the one place where loot enters the world. Rolls drop
// tables or throws one drop type as pooled pickups, keeps the loot catalogue,
// tracks the pickups alive in the level, remembers collected one-time
// pickups across runs and brings respawning pickups back. Operations in
// declaration order.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "flow/DropType.h"
#include "flow/WorldLootInfo.h"
#include "framework/IBean.h"

namespace sky {

class DropInfo;
class LootObject;
class RespawningLootObject;
class Sprite;

class IDropManager : public virtual IBean {
public:
    // Rolls the table and throws its drops from the point; the pickups thrown.
    virtual std::vector<Ref<LootObject>> SpawnLootOnPoint(const DropInfo* lootInfo, const Vector3& point,
                                                          int additionalLootCount) = 0;
    // Throws `amount` items of one type from the point.
    virtual std::vector<Ref<LootObject>> SpawnSingleLootOnPoint(DropType dropType, const Vector3& point, int amount,
                                                                int additionalLootCount) = 0;
    // The first catalogue entry of the type, or the empty record.
    virtual WorldLootInfo GetWorldLootInfo(DropType dropType) const = 0;
    // Records a collected pickup's identifier.
    virtual void OnLootObjectPickedUp(LootObject* loot) = 0;
    virtual void RegisterLootObject(LootObject* loot) = 0;
    virtual void UnregisterLootObject(LootObject* loot) = 0;
    // Sends every tracked pickup back to the pool and forgets them.
    virtual void DeleteAllSpawnedLoot() = 0;
    virtual void RespawnMeLater(RespawningLootObject* respawningLootObject, const Vector3& spawnPos) = 0;
    virtual std::shared_ptr<Sprite> GetLootInteractIcon() const = 0;
};

}  // namespace sky
