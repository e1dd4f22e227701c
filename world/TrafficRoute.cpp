/*
 * Keeps a list of cars, each with a speed and a place on the path, filled by a timed routine and
 * advanced in the physics step. A car's routePointIdx names the waypoint it last reached, and
 * Drive steers it to the following one. The flag vehiclesSpawning links the two sides: a car
 * finishing the path clears it, removing a car sets it, and the routine tests it after each wait.
 */
#include "world/TrafficRoute.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "framework/MathHelper.h"

namespace sky {

void TrafficRoute::Describe(TypeBuilder<TrafficRoute>& t) {
    t.Base<MonoBehaviour>();
    t.Field("possibleVehicles", &TrafficRoute::possibleVehicles);
    // SpawnVehicles divides by this value, so it must stay above zero.
    t.Field("trafficDensity", &TrafficRoute::trafficDensity).Positive();
    t.Field("vehiclesSpeed", &TrafficRoute::vehiclesSpeed).NonNegative();
    t.Field("vehiclesAcceleration", &TrafficRoute::vehiclesAcceleration).NonNegative();
    t.Field("turnSlowDownSpeed", &TrafficRoute::turnSlowDownSpeed).NonNegative();
    t.Field("turnSlowDownAngleThreshold", &TrafficRoute::turnSlowDownAngleThreshold);
    t.Field("isLoopedTrafficAndSpawn", &TrafficRoute::isLoopedTrafficAndSpawn);
    t.Field("limitCarSpawn", &TrafficRoute::limitCarSpawn).AtLeast(1);
}

void TrafficRoute::FindRoutePoints() {
    routePoints.clear();
    std::vector<TrafficPoint*> found;
    gameObject().GetComponentsInChildren(found, false);
    for (TrafficPoint* p : found) routePoints.emplace_back(p);
}

bool TrafficRoute::IsDrivable() const { return routePoints.size() >= 2; }

void TrafficRoute::Start() {
    FindRoutePoints();
    if (!IsDrivable()) {
        Log::Error("TrafficRoute {}: a lane needs at least two active waypoints, it has {}; it makes no cars",
                   gameObject().name(), routePoints.size());
        return;
    }
    const bool anyTemplate = std::any_of(possibleVehicles.begin(), possibleVehicles.end(),
                                         [](const PrefabTemplate<VehicleProps>& p) { return static_cast<bool>(p); });
    if (!anyTemplate) {
        Log::Error("TrafficRoute {}: the lane has no car templates (possibleVehicles); it makes no cars",
                   gameObject().name());
        return;
    }
    // Set before the routine starts, whose loop would otherwise end at its first test.
    vehiclesSpawning = true;
    StartRoutine(SpawnVehicles());
}

Routine TrafficRoute::SpawnVehicles() {
    creatorRunning = true;
    while (vehiclesSpawning) {
        // At the limit the routine keeps waiting on a looped lane, so a car that leaves can be
        // replaced later. Cars taken in by AddVehicle count too.
        if (static_cast<int>(movingVehicles.size()) < limitCarSpawn) {
            const PrefabTemplate<VehicleProps>& pick = MathHelper::GetRandomElement(possibleVehicles);
            const Vector3 start = routePoints[0]->Position();
            const Quaternion facing = Quaternion::LookRotation(routePoints[1]->Position() - start);
            if (GameObject* made = pick ? Instantiate(pick.prefab(), start, facing, &transform()) : nullptr) {
                if (VehicleProps* car = made->GetComponent<VehicleProps>()) {
                    car->SetTrafficRoute(this);
                    movingVehicles.emplace_back(Ref<VehicleProps>(car), TrafficVehicleStatus(vehiclesSpeed));
                }
            }
        }
        if (!isLoopedTrafficAndSpawn && static_cast<int>(movingVehicles.size()) >= limitCarSpawn) break;
        co_await WaitForSeconds(60.0f / trafficDensity);
    }
    creatorRunning = false;
}

void TrafficRoute::AddVehicle(VehicleProps* vehicle) {
    // A car already listed is refused, as a second entry would have it driven twice a step.
    // limitCarSpawn is not checked here.
    if (!vehicle || Find(vehicle) || !IsDrivable()) return;
    PlaceAtStart(*vehicle);
    vehicle->SetTrafficRoute(this);
    movingVehicles.emplace_back(Ref<VehicleProps>(vehicle), TrafficVehicleStatus(vehiclesSpeed));
}

// The pointer leads into movingVehicles, so use it only until a car is added or removed.
TrafficVehicleStatus* TrafficRoute::Find(const VehicleProps* vehicle) {
    for (auto& [car, status] : movingVehicles)
        if (car.Get() == vehicle) return &status;
    return nullptr;
}

const TrafficVehicleStatus* TrafficRoute::StatusOf(const VehicleProps* vehicle) const {
    return const_cast<TrafficRoute*>(this)->Find(vehicle);
}

std::vector<VehicleProps*> TrafficRoute::Vehicles() const {
    std::vector<VehicleProps*> out;
    for (const auto& [car, status] : movingVehicles)
        if (VehicleProps* v = car.Get()) out.push_back(v);
    return out;
}

void TrafficRoute::RemoveVehicle(VehicleProps* vehicle) {
    const auto it = std::find_if(movingVehicles.begin(), movingVehicles.end(),
                                 [vehicle](const auto& entry) { return entry.first.Get() == vehicle; });
    if (it == movingVehicles.end()) return;
    movingVehicles.erase(it);
    // Reached only when a car was really removed, so a repeated call for the same car does not set
    // the flag again.
    vehiclesSpawning = true;
}

// Reads waypoints 0 and 1 unchecked, so callers test IsDrivable first.
void TrafficRoute::PlaceAtStart(VehicleProps& vehicle) const {
    const Vector3 start = routePoints[0]->Position();
    vehicle.transform().SetPositionAndRotation(start, Quaternion::LookRotation(routePoints[1]->Position() - start));
}

void TrafficRoute::MoveVehicleToStart(VehicleProps* vehicle) {
    if (!vehicle) return;
    if (!isLoopedTrafficAndSpawn) {
        vehicle->Die();
        // A car that could not die (already dead) must not stay on the lane.
        RemoveVehicle(vehicle);
        return;
    }
    if (!IsDrivable()) return;
    PlaceAtStart(*vehicle);
    if (TrafficVehicleStatus* status = Find(vehicle)) status->routePointIdx = 0;
}

void TrafficRoute::FixedUpdate() { Drive(Time::deltaTime()); }

void TrafficRoute::Drive(float stepTime) {
    if (!IsDrivable()) return;
    // The loop runs over a copy because MoveVehicleToStart can erase from movingVehicles.
    snapshot.clear();
    for (const auto& entry : movingVehicles) snapshot.push_back(entry.first);
    const int n = static_cast<int>(routePoints.size());
    // The share of the speed gap closed in this step. With acceleration 6 and a step of 0.02 s it
    // is 0.12, so slowing from 4 to 3 m/s starts with 3.88; the clamp keeps a long step from
    // overshooting.
    const float approach = Mathf::Clamp01(vehiclesAcceleration * stepTime);
    for (const Ref<VehicleProps>& ref : snapshot) {
        VehicleProps* car = ref.Get();
        if (!car) continue;
        TrafficVehicleStatus* status = Find(car);
        if (!status) continue;
        const int i = status->routePointIdx;
        if (i >= n - 1) {
            MoveVehicleToStart(car);
            // Must follow MoveVehicleToStart: on a lane that is not looped, that call removes the
            // car, which sets the flag to true.
            vehiclesSpawning = false;
            continue;
        }
        Transform& t = car->transform();
        const Vector3 target = routePoints[static_cast<std::size_t>(i + 1)]->Position();
        const Vector3 position = t.position();
        const Quaternion rotation = t.rotation();
        const float d = Vector3::Distance(position, target);
        Quaternion wanted = rotation;
        // Very near the waypoint a tiny move would swing the direction widely. Height is left out
        // so that cars stay level, and a waypoint straight above or below keeps the present
        // rotation.
        if (d > HeadingDistance) {
            Vector3 flat = target - position;
            flat.y = 0.0f;
            if (flat.sqrMagnitude() > 0) wanted = Quaternion::LookRotation(flat);
        }
        const float turn = Quaternion::Angle(rotation, wanted);
        const float wantedSpeed = turn > turnSlowDownAngleThreshold ? turnSlowDownSpeed : vehiclesSpeed;
        status->currentSpeed += (wantedSpeed - status->currentSpeed) * approach;
        // An obstacle stops only the movement; speed and heading keep adjusting meanwhile.
        if (!car->IsObstacleAhead())
            t.SetPosition(Vector3::MoveTowards(position, target, status->currentSpeed * stepTime));
        t.SetRotation(Quaternion::Lerp(rotation, wanted, RotationBlend));
        // The distance dates from before this step's move. With 3 waypoints the index goes 0, 1,
        // 2, and at 2 the next step sends the car to the start.
        if (d < ArrivalDistance) {
            status->routePointIdx += 1;
            if (status->routePointIdx > n - 1) {
                MoveVehicleToStart(car);
                vehiclesSpawning = false;
            }
        }
    }
}

}  // namespace sky
