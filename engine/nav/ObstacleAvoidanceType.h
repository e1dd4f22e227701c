#pragma once
// How hard a NavMeshAgent works at steering around the agents near it: the
// number of candidate velocities the crowd samples for it each frame. Higher
// levels pick smoother, earlier detours at a higher cost; every level keeps
// the crowd's separation and overlap push, so agents never stand inside each
// other. The sampling per level is listed in docs/engine.md.
#include "engine/core/EnumTable.h"

namespace sky {

enum class ObstacleAvoidanceType {
    NoObstacleAvoidance = 0,           // heads straight for its path, only pushed apart
    LowQualityObstacleAvoidance = 1,
    MedQualityObstacleAvoidance = 2,   // the default
    GoodQualityObstacleAvoidance = 3,
    HighQualityObstacleAvoidance = 4,
};

template <>
struct EnumTraits<ObstacleAvoidanceType> {
    static constexpr EnumMember<ObstacleAvoidanceType> members[] = {
        {ObstacleAvoidanceType::NoObstacleAvoidance, "NoObstacleAvoidance"},
        {ObstacleAvoidanceType::LowQualityObstacleAvoidance, "LowQualityObstacleAvoidance"},
        {ObstacleAvoidanceType::MedQualityObstacleAvoidance, "MedQualityObstacleAvoidance"},
        {ObstacleAvoidanceType::GoodQualityObstacleAvoidance, "GoodQualityObstacleAvoidance"},
        {ObstacleAvoidanceType::HighQualityObstacleAvoidance, "HighQualityObstacleAvoidance"},
    };
};

}  // namespace sky
