#pragma once
// Fires a fan of 2 x countProjectilesOnSide + 1 bolts toward points 1 m apart
// along the hero's right axis, left to right, centred on what the crosshair
// ray meets on `targetLayers`; a miss fires none. It always tells the hero.
#include "engine/core/PrefabTemplate.h"
#include "engine/physics/LayerMask.h"
#include "hero/PlayerProjectile.h"
#include "hero/SuperheroBulletSpawn.h"

namespace sky {

class IGameController;
class ISoundManager;

class MultiplyProjectileSpawn : public SuperheroBulletSpawn {
public:
    static void Describe(TypeBuilder<MultiplyProjectileSpawn>& t);

    static constexpr float RangeRay = 10000.0f;

    PrefabTemplate<PlayerProjectile> playerProjectile;
    int countProjectilesOnSide = 4;  // at least 0
    LayerMask targetLayers;

    void SpawnBullet() override;

protected:
    Ref<IGameController> gameController;
    Ref<ISoundManager> soundManager;
};

}  // namespace sky
