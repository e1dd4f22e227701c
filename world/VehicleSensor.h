#pragma once
// The front sensor of a car, on a trigger volume inside it: something that
// enters ahead of it (offset along its forward above 0.75, unnormalised, so
// it also tests distance) stops the car; anything that leaves clears it.
// While the hero stands inside its bounds every entry counts and no leave
// clears. Its own car, trigger volumes and the road (tag "Floor") are
// not traffic.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class PlayerController;
class SpatialBounds;
class VehicleProps;

class VehicleSensor : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<VehicleSensor>& t) { t.Base<MonoBehaviour>(); }

    static constexpr float AheadDot = 0.75f;
    static constexpr const char* FloorTag = "Floor";

    bool IsObstaclesAhead() const { return isObstaclesAhead; }
    bool IsPlayerAhead() const { return isPlayerAhead; }

protected:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    bool Ignores(const Collider& other) const;

    Ref<VehicleProps> vehicle;
    bool isObstaclesAhead = false;
    bool isPlayerAhead = false;
    Ref<PlayerController> player;
    Ref<SpatialBounds> spatialBounds;
};

}  // namespace sky
