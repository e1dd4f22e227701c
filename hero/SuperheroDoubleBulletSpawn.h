#pragma once
// Throws two weapons of its row at once, one from each spawn point.
#include "hero/SuperheroBulletSpawn.h"

namespace sky {

class SuperheroDoubleBulletSpawn : public SuperheroBulletSpawn {
public:
    static void Describe(TypeBuilder<SuperheroDoubleBulletSpawn>& t);

    Ref<Transform> pointSpawn2;

    void SpawnBullet() override;
    // A weapon of row `index` at the second or the first point, with the point's rotation.
    virtual void LaunchSecondBullet(int index);
    virtual void LaunchFirstBullet(int index);
};

}  // namespace sky
