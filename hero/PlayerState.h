/*
 * Numbers the states explicitly and pairs each with its name through EnumTraits, so a new state
 * needs an entry both in the enum and in the table.
 */
#pragma once
// The hero's locomotion states.
#include "engine/core/EnumTable.h"

namespace sky {

enum class PlayerState : int {
    Idle = 0,
    Running = 10,
    Flying = 20,
    Aiming = 30,
    Hooking = 40,
};

template <>
struct EnumTraits<PlayerState> {
    static constexpr EnumMember<PlayerState> members[] = {
        {PlayerState::Idle, "Idle"},       {PlayerState::Running, "Running"}, {PlayerState::Flying, "Flying"},
        {PlayerState::Aiming, "Aiming"},   {PlayerState::Hooking, "Hooking"},
    };
};

}  // namespace sky
