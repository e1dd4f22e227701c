#pragma once
// The car of the city: a destructible prop that drives a traffic lane and is
// a registered level entity. Quest pointers search for it by type.
//
// First cut: the class alone. The world subsystem completes it in place.
#include "engine/core/TypeBuilder.h"
#include "world/BaseDestructibleProps.h"

namespace sky {

class VehicleProps : public BaseDestructibleProps {
public:
    static void Describe(TypeBuilder<VehicleProps>& t) { t.Base<BaseDestructibleProps>(); }
};

}  // namespace sky
