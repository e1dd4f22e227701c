#pragma once
// Agent and voxel settings of a navigation mesh bake (metres, degrees).
#include <string>

namespace sky {

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;    // walls are kept this far from the mesh edge
    float agentHeight = 2.0f;    // minimum free height above a walkable cell
    float agentMaxClimb = 0.4f;  // highest step walked up
    float agentMaxSlope = 45.0f; // steepest walkable face, degrees
    float cellSize = 0.25f;      // horizontal voxel size (half the radius)
    float cellHeight = 0.1f;     // vertical voxel size

    // Empty when the settings can be baked, else what is wrong with them.
    std::string Validate() const;
};

}  // namespace sky
