/*
 * Moves pickups through dropping, gathering and pooling with routines that place the object once a
 * frame. A touch or an interaction goes through FlyToPlayer to FlightToPlayer, which either
 * refuses the flight or pays out and returns the pickup. Launch, DepositTo and FlyToPlayer share
 * one routine handle through StartMove, so the newest flight replaces the one before. The flags
 * canBeGathered and isGathering decide whether a touch may start a flight.
 */
#include "flow/LootObject.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "flow/IDropManager.h"
#include "flow/IGameController.h"
#include "framework/AudioSourceType.h"
#include "framework/BezierCurve.h"
#include "framework/ISoundManager.h"
#include "framework/PoolSystem.h"
#include "framework/SoundType.h"
#include "framework/SystemsManager.h"
#include "hero/PlayerController.h"
#include "sdk/haptics/Haptics.h"

namespace sky {
namespace {

// The curve point of a flight at time t; a flight of no length is at its end.
Vector3 FlightPoint(float t, float flyTime, const Vector3& start, const Vector3& middle, const Vector3& end) {
    // With a flyTime of 0.3, t = 0.15 gives the fraction 0.5; the test also keeps a zero flyTime
    // from being a divisor.
    return BezierCurve::GetCurvedPosition(flyTime > 0.0f ? t / flyTime : 1.0f, start, middle, end);
}

// The control point that bends the curve: from (0, 0, 0) to (4, 0, 0) with height 2 it is (2, 2,
// 0).
Vector3 Middle(const Vector3& start, const Vector3& end, float height) {
    return (start + end) * 0.5f + Vector3::up() * height;
}

}  // namespace

void LootObject::Describe(TypeBuilder<LootObject>& t) {
    t.Base<MonoBehaviour>();
    t.Field("lootType", &LootObject::lootType);
    t.Field("amount", &LootObject::amount).AtLeast(1);
    t.Field("flyTime", &LootObject::flyTime).Positive();
    t.Field("flyHeight", &LootObject::flyHeight).NonNegative();
    t.Field("dropPosOffsetY", &LootObject::dropPosOffsetY).NonNegative();
    t.Field("forcedPickup", &LootObject::forcedPickup);
    t.Field("autoPickup", &LootObject::autoPickup);
    t.Field("spawnOnce", &LootObject::spawnOnce);
    t.Field("spawnOnceByID", &LootObject::spawnOnceByID);
    t.Field("id", &LootObject::id);
    t.Field("neededLevel", &LootObject::neededLevel);
    t.Inject("gameController", &LootObject::gameController);
    t.Inject("dropManager", &LootObject::dropManager);
    t.Inject("soundManager", &LootObject::soundManager);
}

std::string LootObject::GetName() const { return gameObject().name(); }

void LootObject::SetName(const std::string& name) { gameObject().SetName(name); }

// --- Hooks ---------------------------------------------------------------------

void LootObject::Awake() { currentMask = gameObject().layer(); }

void LootObject::OnEnable() {
    // A flight to the hero leaves the object on the flight layer, so a reused pickup needs its own
    // layer back before it can be touched.
    gameObject().SetLayer(currentMask);
    SystemsManager::InjectSystemsTo(this);
    if (autoPickup && !isGathering) FlyToPlayer();
    if (dropManager) dropManager->RegisterLootObject(this);
}

void LootObject::Start() {
    SystemsManager::InjectSystemsTo(this);
    canBeGathered = forcedPickup;
    if (spawnOnce && gameController && gameController->IsDropTypeCollected(lootType)) {
        ReturnToPool();
        // Stops here so that the level test below cannot return the same pickup a second time.
        return;
    }
    if (neededLevel > 0 && gameController && gameController->GetCurrentLevelNumber() < neededLevel) ReturnToPool();
}

void LootObject::OnDisable() {
    // Both flags are cleared because switching off ends the flight midway, and a leftover
    // isGathering would block touches after reuse.
    canBeGathered = false;
    isGathering = false;
}

void LootObject::OnTriggerEnter(Collider& other) { TryGatherBy(other); }

// Lets a hero already standing in the trigger gather the pickup once it lands, or once there is
// room again, without stepping out and back in.
void LootObject::OnTriggerStay(Collider& other) { TryGatherBy(other); }

void LootObject::TryGatherBy(const Collider& other) {
    if (other.CompareTag(PlayerTag) && canBeGathered && !isGathering) FlyToPlayer();
}

void LootObject::InjectServices() {
    if (!gameController || !dropManager || !soundManager) SystemsManager::InjectSystemsTo(this);
}

// --- Pool ----------------------------------------------------------------------

void LootObject::ReturnToPool() {
    if (dropManager) dropManager->UnregisterLootObject(this);
    PoolSystem::ReturnToPool(this);
}

void LootObject::GiveResource() {
    if (dropManager) dropManager->OnLootObjectPickedUp(this);
    if (gameController) gameController->AddResource(lootType, amount);
}

void LootObject::InteractThrough(Collider* ownCollider) {
    if (isGathering) return;
    if (ownCollider) ownCollider->SetEnabled(false);
    FlyToPlayer();
}

void LootObject::ReturnAndRearm(Collider* ownCollider) {
    // The qualified call runs the base version only; a virtual call would come back here from an
    // override that uses this method.
    LootObject::ReturnToPool();
    // Set after the return, because OnDisable clears the flag when the object is switched off.
    canBeGathered = true;
    if (ownCollider) ownCollider->SetEnabled(true);
}

void LootObject::OnFlightRefused() { gameObject().SetLayer(currentMask); }

// --- Flights -------------------------------------------------------------------

void LootObject::StartMove(Routine routine) {
    // Two routines running together would both set the position each frame.
    if (move) StopRoutine(move);
    move = StartRoutine(std::move(routine));
}

void LootObject::Launch(const Vector3& to) {
    isGathering = false;
    StartMove(DropArc(to));
}

void LootObject::DepositTo(const Vector3& to, Callback<> depositCallback) {
    // With the flag off, a touch on the way cannot turn the deposit into a flight to the hero.
    canBeGathered = false;
    isGathering = false;
    StartMove(DepositFlight(to, std::move(depositCallback)));
}

void LootObject::FlyToPlayer() { StartMove(FlightToPlayer()); }

Routine LootObject::CurveFlight(Vector3 start, Vector3 middle, Vector3 end) {
    float t = 0.0f;
    for (;;) {
        transform().SetPosition(FlightPoint(t, flyTime, start, middle, end));
        // The step above has already put the object at the end point, so a flight of no length
        // finishes without waiting a frame.
        if (flyTime <= 0.0f) break;
        t += Time::deltaTime();
        co_await NextFrame();
        // Leaves without placing the end point: with flyTime 0.3 and frames of 0.125 s, the last
        // point placed is at t = 0.25. A caller that needs the exact end sets it itself.
        if (t >= flyTime) break;
    }
}

Routine LootObject::DropArc(Vector3 to) {
    const Vector3 start = transform().position();
    const Vector3 end = to + Vector3::up() * dropPosOffsetY;
    // The middle point is measured from the unraised target; dropPosOffsetY lifts only the end.
    co_await CurveFlight(start, Middle(start, to, flyHeight), end);
    canBeGathered = true;
    // Closes the gap that CurveFlight leaves between its last step and the landing point.
    transform().SetPosition(end);
}

Routine LootObject::DepositFlight(Vector3 to, Callback<> depositCallback) {
    const Vector3 start = transform().position();
    co_await CurveFlight(start, Middle(start, to, flyHeight), to);
    if (dropManager) dropManager->UnregisterLootObject(this);
    PoolSystem::ReturnToPool(this);
    Haptics::LightImpact();
    depositCallback();
}

Routine LootObject::FlightToPlayer() {
    InjectServices();
    // A negative number means that there is no such layer, and the pickup then flies on the layer
    // it has.
    if (const int flightLayer = LayerMask::NameToLayer(FlightLayerName); flightLayer >= 0)
        gameObject().SetLayer(flightLayer);
    // The hero is empty when there is no game controller, so past the test below gameController
    // can be used without another check.
    const Ref<PlayerController> hero = gameController ? gameController->GetPlayerController() : Ref<PlayerController>();
    if (!hero) {
        isGathering = false;
        OnFlightRefused();
        co_return;
    }
    // The whole amount must fit: 5 units with 4 free slots are refused, with 5 they fly. Bags are
    // exempt because they bring capacity instead of filling it.
    if (gameController->GetFreeInventorySlotsCount() < amount && lootType != DropType::Bag) {
        gameController->SpawnInfoFloatingText(std::string(InventoryFullText), false);
        OnFlightRefused();
        co_return;
    }
    // Set only after the refusals, so a refused pickup can still be touched again.
    isGathering = true;
    const Vector3 start = transform().position();
    Vector3 target = hero->transform().position();
    float t = 0.0f;
    for (bool first = true;; first = false) {
        // The end is tested only after a wait, so the first pass always places the pickup.
        if (!first && t >= flyTime) break;
        // Homes in on the hero as it moves; a hero gone mid-flight keeps its last place.
        if (const PlayerController* h = hero.Get()) target = h->transform().position();
        // The middle point is worked out again each frame because the target moves with the hero.
        transform().SetPosition(FlightPoint(t, flyTime, start, Middle(start, target, flyHeight), target));
        if (flyTime <= 0.0f) break;
        t += Time::deltaTime();
        co_await NextFrame();
    }
    Haptics::LightImpact();
    // A virtual call, so derived pickups such as the inventory bag add their own effect here,
    // before the pickup goes back to the pool.
    GiveResource();
    if (soundManager) soundManager->PlayClip(SoundType::PickupSound, AudioSourceType::Effects);
    if (dropManager) dropManager->UnregisterLootObject(this);
    ReturnToPool();
}

}  // namespace sky
