/*
 * Checks bake settings before any of them is used as a divisor or a size, reporting the first one
 * that is out of range.
 */
#include "engine/nav/NavMeshBuildSettings.h"

#include <cmath>

#include <fmt/format.h>

namespace sky {

std::string NavMeshBuildSettings::Validate() const {
    // Tested ahead of each range because NaN compares false with everything and would slip through
    // checks such as "agentRadius < 0".
    auto finite = [](float v) { return std::isfinite(v); };
    if (!finite(agentRadius) || agentRadius < 0) return fmt::format("agentRadius {} must be 0 or more", agentRadius);
    if (!finite(agentHeight) || agentHeight <= 0) return fmt::format("agentHeight {} must be above 0", agentHeight);
    if (!finite(agentMaxClimb) || agentMaxClimb < 0) return fmt::format("agentMaxClimb {} must be 0 or more", agentMaxClimb);
    if (!finite(agentMaxSlope) || agentMaxSlope < 0 || agentMaxSlope >= 90)
        return fmt::format("agentMaxSlope {} must be in [0, 90)", agentMaxSlope);
    // The lower bound also rules out division by zero when the bake converts metres to cells.
    if (!finite(cellSize) || cellSize < 0.01f) return fmt::format("cellSize {} must be at least 0.01", cellSize);
    if (!finite(cellHeight) || cellHeight < 0.01f) return fmt::format("cellHeight {} must be at least 0.01", cellHeight);
    return {};
}

}  // namespace sky
