/*
 * Looks up one row, launches it at both spawn points and tells the hero once for the pair. Both
 * launches are virtual, so a derived spawner can replace either shot without touching the other.
 */
#include "hero/SuperheroDoubleBulletSpawn.h"

#include "engine/core/Transform.h"

namespace sky {

void SuperheroDoubleBulletSpawn::Describe(TypeBuilder<SuperheroDoubleBulletSpawn>& t) {
    t.Base<SuperheroBulletSpawn>();
    t.Field("pointSpawn2", &SuperheroDoubleBulletSpawn::pointSpawn2).NotEmpty();
}

void SuperheroDoubleBulletSpawn::SpawnBullet() {
    const int row = FindRequiredRow();
    if (row < 0) return;
    LaunchFirstBullet(row);
    LaunchSecondBullet(row);
    TellHero();
}

void SuperheroDoubleBulletSpawn::LaunchSecondBullet(int index) { LaunchRow(index, pointSpawn2.Get(), true); }
void SuperheroDoubleBulletSpawn::LaunchFirstBullet(int index) { LaunchRow(index, pointSpawn.Get(), true); }

}  // namespace sky
