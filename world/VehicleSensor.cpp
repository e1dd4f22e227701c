#include "world/VehicleSensor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/core/WorldFind.h"
#include "engine/physics/Collider.h"
#include "framework/SpatialBounds.h"
#include "hero/PlayerController.h"
#include "world/VehicleProps.h"

namespace sky {

void VehicleSensor::Start() {
    spatialBounds = Ref<SpatialBounds>(GetComponent<SpatialBounds>());
    player = Ref<PlayerController>(world().FindObjectOfType<PlayerController>());
    vehicle = Ref<VehicleProps>(GetComponentInParent<VehicleProps>());
    if (VehicleProps* car = vehicle.Get()) car->SetVehicleSensor(this);
}

void VehicleSensor::Update() {
    const SpatialBounds* bounds = spatialBounds.Get();
    const PlayerController* hero = player.Get();
    isPlayerAhead = bounds && hero && bounds->ContainsWorldPoint(hero->transform().position());
}

// Its own car, other trigger volumes (sensors, areas) and the road (tag
// "Floor") are not traffic. The sensor shares its car's body, so its layer
// alone cannot keep the road out.
bool VehicleSensor::Ignores(const Collider& other) const {
    const GameObject& go = other.gameObject();
    return other.isTrigger() || go.tag() == FloorTag ||
           (vehicle && go.GetComponentInParent<VehicleProps>() == vehicle.Get());
}

void VehicleSensor::OnTriggerEnter(Collider& other) {
    if (Ignores(other)) return;
    if (isPlayerAhead) {
        isObstaclesAhead = true;
        return;
    }
    const Vector3 offset = other.transform().position() - transform().position();
    isObstaclesAhead = Vector3::Dot(offset, transform().forward()) > AheadDot;
}

void VehicleSensor::OnTriggerExit(Collider& other) {
    if (Ignores(other)) return;
    if (!isPlayerAhead) isObstaclesAhead = false;
}

}  // namespace sky
