#pragma once
// A traffic lane: its active child waypoints form a path. It creates cars
// from its templates (fresh copies under the lane, at waypoint 0 facing
// waypoint 1) every 60 / trafficDensity s of game time up to
// limitCarSpawn, and drives each car it owns in the physics step: toward the
// next waypoint at a speed that approaches the cruising speed (the turn
// speed in sharp turns), standing while the car's sensor reports something
// ahead, turning smoothly; at the end of the path the car goes back to the
// start (looped) or dies. A car that finishes clears `vehiclesSpawning`, so
// the creator ends at its next step unless a car left the lane meanwhile;
// an ended creator never restarts. A lane with fewer than two waypoints or
// no templates logs an error naming it and makes no cars.
#include <utility>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/PrefabTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeBuilder.h"
#include "world/TrafficPoint.h"
#include "world/TrafficVehicleStatus.h"
#include "world/VehicleProps.h"

namespace sky {

class TrafficRoute : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<TrafficRoute>& t);

    static constexpr float ArrivalDistance = 0.5f;  // m: the waypoint counts as reached
    static constexpr float HeadingDistance = 1.0f;  // m: closer, the heading is held
    static constexpr float RotationBlend = 0.03f;

    std::vector<PrefabTemplate<VehicleProps>> possibleVehicles;
    float trafficDensity = 10.0f;  // cars a minute
    float vehiclesSpeed = 4.0f;    // cruising and initial speed, m/s
    float vehiclesAcceleration = 6.0f;  // per second
    float turnSlowDownSpeed = 3.0f;     // m/s in a sharp turn
    float turnSlowDownAngleThreshold = 30.0f;  // degrees
    bool isLoopedTrafficAndSpawn = true;
    int limitCarSpawn = 25;

    // Drops the car (pushed, pulled, dragged, destroyed, dead) and lets the
    // creator go on.
    void RemoveVehicle(VehicleProps* vehicle);
    // Looped: the car at waypoint 0 facing waypoint 1, index 0, speed kept.
    // Not looped: the car dies.
    void MoveVehicleToStart(VehicleProps* vehicle);
    // The active waypoints under the lane, in hierarchy order.
    void FindRoutePoints();
    // One driving step of `stepTime` seconds over every car on the lane.
    void Drive(float stepTime);
    // A car the lane did not make, driven from waypoint 0 (benchmarks, tests).
    void AddVehicle(VehicleProps* vehicle);

    const std::vector<Ref<TrafficPoint>>& RoutePoints() const { return routePoints; }
    std::size_t VehicleCount() const { return movingVehicles.size(); }
    bool IsSpawning() const { return vehiclesSpawning; }
    bool IsCreatorRunning() const { return creatorRunning; }
    const TrafficVehicleStatus* StatusOf(const VehicleProps* vehicle) const;
    std::vector<VehicleProps*> Vehicles() const;

protected:
    void Start() override;
    void FixedUpdate() override;

    Routine SpawnVehicles();
    bool IsDrivable() const;
    void PlaceAtStart(VehicleProps& vehicle) const;
    TrafficVehicleStatus* Find(const VehicleProps* vehicle);

    std::vector<Ref<TrafficPoint>> routePoints;
    // Insertion order, so the cars are driven in a stable order.
    std::vector<std::pair<Ref<VehicleProps>, TrafficVehicleStatus>> movingVehicles;
    std::vector<Ref<VehicleProps>> snapshot;
    bool vehiclesSpawning = false;
    bool creatorRunning = false;
};

}  // namespace sky
