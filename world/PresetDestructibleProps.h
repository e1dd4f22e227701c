#pragma once
// One place of a props respawner: where a prop stands and which template it
// is taken from (pooled under the template root's name). Both are required.
#include "engine/core/PrefabTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "world/BaseDestructibleProps.h"

namespace sky {

struct PresetDestructibleProps {
    Ref<Transform> spawnPosition;  // a transform of the level: position and rotation
    PrefabTemplate<BaseDestructibleProps> propsPrefab;

    const Ref<Transform>& SpawnPosition() const { return spawnPosition; }
    const PrefabTemplate<BaseDestructibleProps>& PropsPrefab() const { return propsPrefab; }

    static void Describe(TypeBuilder<PresetDestructibleProps>& t) {
        t.Field("spawnPosition", &PresetDestructibleProps::spawnPosition).NotEmpty();
        t.Field("propsPrefab", &PresetDestructibleProps::propsPrefab).NotEmpty();
    }
};

}  // namespace sky
