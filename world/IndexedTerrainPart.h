#pragma once
// A terraforming site of a level with its stable save index.
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "world/TerrainPartSwap.h"

namespace sky {

struct IndexedTerrainPart {
    int index = 0;
    Ref<TerrainPartSwap> terrainPart;

    int Index() const { return index; }
    TerrainPartSwap* TerrainPart() const { return terrainPart.Get(); }

    static void Describe(TypeBuilder<IndexedTerrainPart>& t) {
        t.Field("index", &IndexedTerrainPart::index).NonNegative();
        t.Field("terrainPart", &IndexedTerrainPart::terrainPart).NotEmpty();
    }
};

}  // namespace sky
