/*
 * Takes a bolt from the pool at the spawn point and starts it toward the spot the crosshair ray
 * finds, so the aim comes from the camera while the flight starts at the point.
 */
#include "hero/SuperheroProjectileSpawn.h"

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "flow/IGameController.h"
#include "framework/ISoundManager.h"
#include "framework/PoolSystem.h"

namespace sky {

void SuperheroProjectileSpawn::Describe(TypeBuilder<SuperheroProjectileSpawn>& t) {
    t.Base<SuperheroBulletSpawn>();
    t.Field("playerProjectile", &SuperheroProjectileSpawn::playerProjectile).NotEmpty();
    t.Inject("gameController", &SuperheroProjectileSpawn::gameController);
    t.Inject("soundManager", &SuperheroProjectileSpawn::soundManager);
}

void SuperheroProjectileSpawn::SpawnBullet() {
    const Transform* point = pointSpawn.Get();
    Ray ray;
    // Point and ray are checked before the pool is asked, so a shot that cannot be aimed takes no
    // bolt out.
    if (!point || !AimRay(ray)) return;
    PlayerProjectile* bolt = PoolSystem::GetInstanceAtPosition(playerProjectile, point->position());
    if (!bolt) return;
    RaycastHit hit;
    const Vector3 target = Physics::Raycast(ray, hit, RangeRay) ? hit.point : ray.GetPoint(RangeRay);
    bolt->Init(target, point->position(), gameController.Get(), uiController.Get(), soundManager.Get(), 1.0f);
}

}  // namespace sky
