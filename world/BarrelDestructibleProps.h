#pragma once
// The barrel prop. First cut: the kick the hero gives it; the world
// subsystem completes it in place (a destructible prop with its telekinesis
// resistance, damage and impulse).
#include "engine/core/TypeBuilder.h"
#include "world/BaseDestructibleProps.h"

namespace sky {

class BarrelDestructibleProps : public BaseDestructibleProps {
public:
    static void Describe(TypeBuilder<BarrelDestructibleProps>& t) { t.Base<BaseDestructibleProps>(); }

    // Restarts the telekinesis recovery, wears the resistance by `damage`,
    // deals `damage` of no school and pushes along the hero's forward.
    virtual void KickFromPlayer(float /*pushForce*/, float /*damage*/) {}
};

}  // namespace sky
