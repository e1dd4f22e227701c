#pragma once
// One waiting respawn: the collected pickup (parked in the pool, and the
// template it comes back from), when and where it comes back.
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace sky {

class RespawningLootObject;

struct RespawnLoot {
    Ref<RespawningLootObject> lootObject;  // empty once the pickup is destroyed
    float nextRespawnTime = 0.0f;          // seconds of game time since start
    Vector3 SpawnPosition;
};

}  // namespace sky
