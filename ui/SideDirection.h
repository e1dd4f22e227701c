#pragma once
// The screen side an off-screen pointer sticks to.
#include "engine/core/EnumTable.h"

namespace sky {

enum class SideDirection : int {
    Left = 10,
    Right = 20,
    Top = 30,
    Bottom = 40,
    None = 9999,
};

template <>
struct EnumTraits<SideDirection> {
    static constexpr EnumMember<SideDirection> members[] = {
        {SideDirection::Left, "Left"},     {SideDirection::Right, "Right"}, {SideDirection::Top, "Top"},
        {SideDirection::Bottom, "Bottom"}, {SideDirection::None, "None"},
    };
};

}  // namespace sky
