/*
 * Aims the throw at what the crosshair points to and supplies the base weapon with its spin and
 * its sticking effect. Launch stores the camera and the UI before the base launch runs with the
 * same two.
 */
#include "hero/BatarangControl.h"

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "hero/CrosshairRay.h"
#include "ui/IGameUIController.h"

namespace sky {

void BatarangControl::Describe(TypeBuilder<BatarangControl>& t) {
    t.Base<SuperheroThrownWeapon>();
    // This name has to stay equal to the string ReturnCallName gives.
    t.Method("DisableBatarang", &BatarangControl::DisableBatarang);
}

void BatarangControl::Launch(Camera* camera, IGameUIController* ui) {
    gameCamera = Ref<Camera>(camera);
    uiController = Ref<IGameUIController>(ui);
    SuperheroThrownWeapon::Launch(camera, ui);
}

Vector3 BatarangControl::LaunchDirection(Camera* camera, IGameUIController* ui) const {
    RaycastHit hit;
    if (camera && Physics::Raycast(CrosshairRay(*camera, ui), hit, RangeRay)) {
        // The direction is taken from the blade, not the camera, so the throw heads for the point
        // under the crosshair. A hit practically at the blade gives no usable direction and yields
        // zero.
        const Vector3 toHit = hit.point - transform().position();
        return toHit.magnitude() < 0.00001f ? Vector3::zero() : toHit.normalized();
    }
    return HeroForward();
}

void BatarangControl::Spin() { transform().Rotate(Vector3::up(), rotatingSpeed, Space::Self); }

void BatarangControl::OnStuck() {
    if (ParticleSystem* effect = particleCollision.Get()) effect->Play();
}

}  // namespace sky
