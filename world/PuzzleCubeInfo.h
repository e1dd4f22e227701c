#pragma once
// Which cube template stands for which school in a fill-cube puzzle (pooled
// under the template's name, so each school's template needs its own name).
#include "engine/core/PrefabTemplate.h"
#include "engine/core/TypeBuilder.h"
#include "hero/MagicSchool.h"
#include "world/FillCube.h"

namespace sky {

struct PuzzleCubeInfo {
    MagicSchool magicSchool = MagicSchool::None;
    PrefabTemplate<FillCube> cubePrefab;

    static void Describe(TypeBuilder<PuzzleCubeInfo>& t) {
        t.Field("MagicSchool", &PuzzleCubeInfo::magicSchool);
        t.Field("CubePrefab", &PuzzleCubeInfo::cubePrefab).NotEmpty();
    }
};

}  // namespace sky
