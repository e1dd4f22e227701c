#pragma once
// Fires one bolt toward the point under the crosshair within 25 m, or 25 m
// along the crosshair ray when nothing is there. It does not tell the hero.
#include "engine/core/PrefabTemplate.h"
#include "hero/PlayerProjectile.h"
#include "hero/SuperheroBulletSpawn.h"

namespace sky {

class IGameController;
class ISoundManager;

class SuperheroProjectileSpawn : public SuperheroBulletSpawn {
public:
    static void Describe(TypeBuilder<SuperheroProjectileSpawn>& t);

    static constexpr float RangeRay = 25.0f;

    PrefabTemplate<PlayerProjectile> playerProjectile;

    void SpawnBullet() override;

protected:
    Ref<IGameController> gameController;
    Ref<ISoundManager> soundManager;
};

}  // namespace sky
