/*
 * Pairs each camera mode with an explicit integer and, through the EnumTraits specialization, with
 * a text name.
 */
#pragma once
// What a scripted camera follows.
#include "engine/core/EnumTable.h"

namespace sky {

enum class CameraState : int {
    FollowPlayer = 0,
    FollowPlayerKiller = 10,
    LookAtLevel = 20,
    LookAtTarget = 30,
    CloserLook = 40,
    LookAtPosition = 50,
};

template <>
struct EnumTraits<CameraState> {
    // A new enumerator needs its own row here: the compiler accepts a table that lacks one.
    static constexpr EnumMember<CameraState> members[] = {
        {CameraState::FollowPlayer, "FollowPlayer"},
        {CameraState::FollowPlayerKiller, "FollowPlayerKiller"},
        {CameraState::LookAtLevel, "LookAtLevel"},
        {CameraState::LookAtTarget, "LookAtTarget"},
        {CameraState::CloserLook, "CloserLook"},
        {CameraState::LookAtPosition, "LookAtPosition"},
    };
};

}  // namespace sky
