#pragma once
// The car of the city: a destructible prop that drives a traffic lane and is
// a registered level entity. Quest pointers search for it by type.
//
// First cut: the class and the members the brute punch and barrels call,
// inert. The world subsystem completes it in place.
#include "engine/core/TypeBuilder.h"
#include "engine/math/Vector3.h"
#include "world/BaseDestructibleProps.h"

namespace sky {

class VehicleProps : public BaseDestructibleProps {
public:
    static void Describe(TypeBuilder<VehicleProps>& t) { t.Base<BaseDestructibleProps>(); }

    // Lifted by the hero: keeps the damage factor for after the throw, its
    // collider off, kinematic, taken by the hero.
    virtual void RemovingWithTraffic(float) {}
    // Collider back, no longer taken, non-kinematic, thrown by the hero.
    virtual void ReturningInTraffic() {}
    // Off its route, an impulse along the hero's forward times pushForce.
    virtual void PushFromPlayer(float, float) {}
    // An explosion's push (the telekinesis contract's signature).
    virtual void Push(float, const Vector3&, float, float, float, DebuffInfo*) {}
};

}  // namespace sky
