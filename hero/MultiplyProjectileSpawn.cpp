/*
 * Aims one ray, then spawns a row of pooled bolts that leave the same muzzle point for evenly
 * spaced targets. SpawnBullet does all the work with the aim, spawn point and hero supplied by the
 * base class, and Describe registers the settings and services it needs.
 */
#include "hero/MultiplyProjectileSpawn.h"

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "flow/IGameController.h"
#include "framework/ISoundManager.h"
#include "framework/PoolSystem.h"

namespace sky {

void MultiplyProjectileSpawn::Describe(TypeBuilder<MultiplyProjectileSpawn>& t) {
    t.Base<SuperheroBulletSpawn>();
    t.Field("countProjectilesOnSide", &MultiplyProjectileSpawn::countProjectilesOnSide).NonNegative();
    t.Field("playerProjectile", &MultiplyProjectileSpawn::playerProjectile).NotEmpty();
    t.Field("targetLayers", &MultiplyProjectileSpawn::targetLayers);
    t.Inject("gameController", &MultiplyProjectileSpawn::gameController);
    t.Inject("soundManager", &MultiplyProjectileSpawn::soundManager);
}

void MultiplyProjectileSpawn::SpawnBullet() {
    const Transform* point = pointSpawn.Get();
    Ray ray;
    RaycastHit hit;
    // The order matters: AimRay fills the ray that Raycast then reads, and the spawn point is
    // checked before the loop uses it.
    if (point && AimRay(ray) && Physics::Raycast(ray, hit, RangeRay, targetLayers.value)) {
        const Transform* hero = playerTransform.Get();
        // Without a hero transform the row lies along the spawner's own right axis.
        const Vector3 right = hero ? hero->right() : transform().right();
        // With 4 per side, k runs from -4 to 4, giving 9 bolts; with 0 only the centre bolt is
        // fired. An empty pool result skips that bolt alone.
        for (int k = -countProjectilesOnSide; k <= countProjectilesOnSide; ++k)
            if (PlayerProjectile* bolt = PoolSystem::GetInstanceAtPosition(playerProjectile, point->position()))
                bolt->Init(hit.point + right * static_cast<float>(k), point->position(), gameController.Get(),
                           uiController.Get(), soundManager.Get(), 1.0f);
    }
    // This sits outside the hit test, so a shot that meets nothing still reaches the hero.
    TellHero();
}

}  // namespace sky
