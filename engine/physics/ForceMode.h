#pragma once
// How Rigidbody::AddForce and friends interpret their vector.
#include "engine/core/EnumTable.h"

namespace sky {

enum class ForceMode {
    Force = 0,           // continuous force, newtons: applied over the step, mass-dependent
    Impulse = 1,         // instant impulse, newton-seconds: mass-dependent
    VelocityChange = 2,  // instant change of velocity: mass-independent
    Acceleration = 5,    // continuous acceleration: mass-independent
};

template <>
struct EnumTraits<ForceMode> {
    static constexpr EnumMember<ForceMode> members[] = {
        {ForceMode::Force, "Force"},
        {ForceMode::Impulse, "Impulse"},
        {ForceMode::VelocityChange, "VelocityChange"},
        {ForceMode::Acceleration, "Acceleration"},
    };
};

}  // namespace sky
