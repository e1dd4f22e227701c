#pragma once
// One row of a spawner's weapon table: a kind and the pooled template thrown for it.
#include "engine/core/PrefabTemplate.h"
#include "engine/core/TypeBuilder.h"
#include "hero/BulletSuperheroType.h"
#include "hero/SuperheroBulletObject.h"

namespace sky {

struct BulletsSuperheroTypes {
    BulletSuperheroType type = BulletSuperheroType::BatmansBatarang;
    PrefabTemplate<SuperheroBulletObject> bulletPrefab;

    static void Describe(TypeBuilder<BulletsSuperheroTypes>& t) {
        t.Field("BulletSuperheroType", &BulletsSuperheroTypes::type);
        t.Field("BulletPrefab", &BulletsSuperheroTypes::bulletPrefab);
    }
};

}  // namespace sky
