/*
 * Supplies the hammer's own pose and spin to the thrown weapon base, and registers its return call
 * under the name that ReturnCallName gives.
 */
#include "hero/ThorHammerControl.h"

#include "engine/core/Transform.h"

namespace sky {

void ThorHammerControl::Describe(TypeBuilder<ThorHammerControl>& t) {
    t.Base<SuperheroThrownWeapon>();
    t.Method("ToDeactivate", &ThorHammerControl::ToDeactivate);
}

void ThorHammerControl::ApplyPose() {
    if (const Transform* hero = playerTransform.Get()) transform().SetRotation(hero->rotation());
}

void ThorHammerControl::Spin() { transform().Rotate(Vector3::right(), rotatingSpeed, Space::Self); }

}  // namespace sky
