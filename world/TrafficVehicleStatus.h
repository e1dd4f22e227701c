#pragma once
// What a traffic lane keeps of one car it drives: the waypoint last reached
// (the car heads for the next) and its speed.
namespace sky {

struct TrafficVehicleStatus {
    int routePointIdx = 0;
    float currentSpeed = 0.0f;  // m/s

    explicit TrafficVehicleStatus(float initialSpeed) : currentSpeed(initialSpeed) {}
};

}  // namespace sky
