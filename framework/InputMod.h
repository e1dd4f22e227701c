#pragma once
// Input modes of the hub: which kind of module feeds the channels.
#include <cstdint>

#include "engine/core/EnumTable.h"

namespace sky {

enum class InputMod : std::int32_t {
    None = 0,
    Mouse = 1,  // desktop: keyboard and mouse axes
    Touch = 2,  // phone: the on-screen controls
};

template <>
struct EnumTraits<InputMod> {
    static constexpr EnumMember<InputMod> members[] = {
        {InputMod::None, "None"}, {InputMod::Mouse, "Mouse"}, {InputMod::Touch, "Touch"}};
};

}  // namespace sky
