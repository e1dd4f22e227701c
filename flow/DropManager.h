#pragma once
// The drop service, a bean of "LoadingScene" alive for the whole run: the
// loot catalogue, table and single throws of pooled pickups, the pickups
// alive in the level, the one-time ids collected (stored under "DropState")
// and the respawn queue.
//
// A throw of a type without a catalogue entry or template throws nothing
// and logs once per type. An unreadable "DropState" is logged with its key,
// kept as "DropState.bak" and read as no ids; a wiped progress empties them.
#include <memory>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/LayerMask.h"
#include "flow/DropState.h"
#include "flow/IDropManager.h"
#include "flow/RespawnLoot.h"
#include "hero/MagicSchool.h"

namespace sky {

class EventSO;
class IGameController;

class DropManager : public MonoBehaviour, public virtual IDropManager {
public:
    static constexpr std::string_view DropStatePrefsKey = "DropState";
    static constexpr float GroundRayLength = 100.0f;
    static constexpr float TableLandingHeight = 0.5f;   // above the ground hit
    static constexpr float SingleLandingHeight = 1.25f; // above the scattered spot

    static void Describe(TypeBuilder<DropManager>& t);

    DropManager();

    // --- Settings (authored) -------------------------------------------------
    std::vector<WorldLootInfo> worldLootInfos;
    float dropSpreadRadius = 2.0f;
    int maxAdditionalLootCount = 10;
    std::shared_ptr<Sprite> lootInteractIcon;
    LayerMask groundMask;
    Ref<EventSO> progressWipedEvent;  // raised after a delete-all: the ids go

    // --- IDropManager ----------------------------------------------------------
    std::vector<Ref<LootObject>> SpawnLootOnPoint(const DropInfo* lootInfo, const Vector3& point,
                                                  int additionalLootCount) override;
    std::vector<Ref<LootObject>> SpawnSingleLootOnPoint(DropType dropType, const Vector3& point, int amount,
                                                        int additionalLootCount) override;
    WorldLootInfo GetWorldLootInfo(DropType dropType) const override;
    void OnLootObjectPickedUp(LootObject* loot) override;
    void RegisterLootObject(LootObject* loot) override;
    void UnregisterLootObject(LootObject* loot) override;
    void DeleteAllSpawnedLoot() override;
    void RespawnMeLater(RespawningLootObject* respawningLootObject, const Vector3& spawnPos) override;
    std::shared_ptr<Sprite> GetLootInteractIcon() const override { return lootInteractIcon; }

    // --- Outside the interface -----------------------------------------------
    const DropState& GetDropState() const { return dropState; }
    // Live tracked pickups.
    std::size_t TrackedCount() const;
    bool IsTracked(const LootObject* loot) const;
    std::size_t RespawnQueueLength() const { return respawnLootObjects.size(); }

protected:
    // Reads "DropState" and builds the catalogue's templates.
    void Awake() override;
    void Start() override;
    // Serves the respawn queue.
    void Update() override;
    void OnDestroy() override;

private:
    void LoadDropState();
    void SaveDropState() const;
    void OnProgressWiped();
    // The entry's template, or null with a note logged once per type.
    const LootObject* TemplateFor(DropType dropType, const WorldLootInfo* entry);
    const WorldLootInfo* FindEntry(DropType dropType) const;
    Vector3 ScatterOffset() const;
    // One pickup of the entry at `point`; null when none could be taken.
    LootObject* TakePickup(const WorldLootInfo& entry, const Vector3& point);
    void Track(LootObject* loot);

    Ref<IGameController> gameController;

    std::vector<Ref<LootObject>> lootObjects;
    std::vector<RespawnLoot> respawnLootObjects;
    DropState dropState;
    const std::vector<std::pair<DropType, MagicSchool>> pickupSpells;
    std::set<DropType> reportedMissing;
};

}  // namespace sky
