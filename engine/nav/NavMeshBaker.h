#pragma once
// Bakes a navigation mesh from a triangle soup with Recast (one tile, solid
// heightfield, watershed regions). Triangles flagged as blocking and faces
// steeper than agentMaxSlope are rasterised as obstacles only.
#include <string>

#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshGeometry.h"

namespace sky {

class NavMeshBaker {
public:
    // Largest grid side, in cells, and largest grid: finer settings over a
    // larger area are refused with an error that says so.
    static constexpr int kMaxGridSide = 4096;
    static constexpr long long kMaxGridCells = 4LL * 1024 * 1024;

    // True with `out` filled; false with `error` saying why (bad settings,
    // nothing walkable, limits exceeded).
    static bool Bake(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings, NavMeshData& out,
                     std::string& error);
};

}  // namespace sky
