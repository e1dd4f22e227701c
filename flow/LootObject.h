#pragma once
// A pickup: coins, gems, stars, resources, spells, bags and bonuses, placed
// in a level or taken from the pool and thrown by the drop service. A thrown
// pickup flies a drop arc and becomes gatherable where it lands; when the
// hero touches a gatherable one it flies to the hero along a curve that
// follows the hero, hands its type and amount to the game controller, taps,
// plays its sound and goes back to the pool. The base of the pickup family.
//
// Its pool name is its object's name. Every way back to the pool takes it
// off the drop service's tracked list first, so a level change never sends
// it back twice. Flights are step routines: one step a frame, the end tested
// on resume; a new flight ends the one running, and switching the object
// off ends them all.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Callback.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Vector3.h"
#include "flow/DropType.h"
#include "flow/ILootObject.h"
#include "framework/IPooledObject.h"

namespace sky {

class Collider;
class IDropManager;
class IGameController;
class ISoundManager;
class PlayerController;

class LootObject : public MonoBehaviour, public IPooledObject, public ILootObject {
public:
    static constexpr std::string_view PlayerTag = "Player";
    // The layer a pickup flies on: it touches nothing on the way.
    static constexpr std::string_view FlightLayerName = "NoCollision";
    static constexpr std::string_view InventoryFullText = "INVENTORY FULL!";

    static void Describe(TypeBuilder<LootObject>& t);

    // --- Settings (authored) -------------------------------------------------
    DropType lootType = DropType::SoftCurrency;
    int amount = 1;
    float flyTime = 0.3f;        // s, every flight; above 0
    float flyHeight = 2.0f;      // middle control point above the midpoint
    float dropPosOffsetY = 0.0f; // a drop arc ends this high above its target
    bool forcedPickup = false;   // gatherable from its start (placed pickups)
    bool autoPickup = false;     // flies to the hero when enabled
    bool spawnOnce = false;      // gone at start once its type was ever collected
    bool spawnOnceByID = false;  // gone when enabled once its id was collected
    std::string id;              // the one-time id
    int neededLevel = 0;         // gone at start while the saved level number is below it

    DropType ResourceType() const { return lootType; }
    DropType GetLootType() const { return lootType; }
    bool SpawnOnceByID() const { return spawnOnceByID; }
    const std::string& ID() const { return id; }
    bool CanBeGathered() const { return canBeGathered; }
    bool IsGathering() const { return isGathering; }

    // --- Pool and flights ------------------------------------------------------
    std::string GetName() const override;
    void SetName(const std::string& name) override;
    // Drop arc to `to` raised by dropPosOffsetY; gatherable when it lands.
    void Launch(const Vector3& to) override;
    // Off the tracked list, then parked.
    virtual void ReturnToPool();
    // Records the one-time id, then adds the resource.
    virtual void GiveResource();
    // Flies to `to` without being collectable, parks, taps and runs the
    // callback (when set and alive).
    void DepositTo(const Vector3& to, Callback<> depositCallback);
    // Flight to the hero, unless the inventory has no room or there is no hero.
    void FlyToPlayer();

protected:
    void Awake() override;
    void OnEnable() override;
    // Before the first frame: gatherable as forcedPickup says, and the
    // one-time and level tests.
    void Start() override;
    void OnDisable() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;

    // A refused flight to the hero: back on its own layer, so the pickup can
    // be taken once the reason is gone.
    virtual void OnFlightRefused();
    // Fills missing services through the registry.
    void InjectServices();
    // The touch that starts the flight: the hero, while gatherable and not flying.
    void TryGatherBy(const Collider& other);
    // Interact of the interactable kinds: the flight without the gatherable test.
    void InteractThrough(Collider* ownCollider);
    // ReturnToPool of the interactable kinds: parked, then ready for the next use.
    void ReturnAndRearm(Collider* ownCollider);

    Ref<IGameController> gameController;
    Ref<IDropManager> dropManager;
    Ref<ISoundManager> soundManager;

    int currentMask = 0;  // the object's layer when it was created
    bool canBeGathered = false;
    bool isGathering = false;

private:
    // One moving routine at a time.
    void StartMove(Routine routine);
    // Along the curve over flyTime, one step a frame; ends on its first step
    // when flyTime is not above 0.
    Routine CurveFlight(Vector3 start, Vector3 middle, Vector3 end);
    Routine DropArc(Vector3 to);
    Routine DepositFlight(Vector3 to, Callback<> depositCallback);
    Routine FlightToPlayer();

    RoutineHandle move;
};

}  // namespace sky
