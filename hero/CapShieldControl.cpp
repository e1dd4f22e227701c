/*
 * Lays the thrown shield flat and registers its return method under the same name that
 * ReturnCallName gives.
 */
#include "hero/CapShieldControl.h"

#include "engine/core/Transform.h"

namespace sky {

void CapShieldControl::Describe(TypeBuilder<CapShieldControl>& t) {
    t.Base<SuperheroThrownWeapon>();
    t.Method("ToDeactivate", &CapShieldControl::ToDeactivate);
}

void CapShieldControl::ApplyPose() { transform().SetEulerAngles(Vector3(90.0f, 0.0f, 0.0f)); }

}  // namespace sky
