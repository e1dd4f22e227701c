#pragma once
// Rigidbody collision detection: discrete, or swept (continuous) for fast bodies.
#include "engine/core/EnumTable.h"

namespace sky {

// The continuous modes all enable Bullet's swept-sphere motion clamping.
enum class CollisionDetectionMode { Discrete = 0, Continuous = 1, ContinuousDynamic = 2, ContinuousSpeculative = 3 };

template <>
struct EnumTraits<CollisionDetectionMode> {
    static constexpr EnumMember<CollisionDetectionMode> members[] = {
        {CollisionDetectionMode::Discrete, "Discrete"},
        {CollisionDetectionMode::Continuous, "Continuous"},
        {CollisionDetectionMode::ContinuousDynamic, "ContinuousDynamic"},
        {CollisionDetectionMode::ContinuousSpeculative, "ContinuousSpeculative"},
    };
};

}  // namespace sky
