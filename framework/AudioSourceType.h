/*
 * Fixes the numbers of the two sound outputs and pairs each with its name in an EnumTraits table.
 */
#pragma once
// The sound service's two outputs.
#include <cstdint>

#include "engine/core/EnumTable.h"

namespace sky {

enum class AudioSourceType : std::int32_t {
    MainTheme = 10,
    Effects = 20,
};

template <>
struct EnumTraits<AudioSourceType> {
    static constexpr EnumMember<AudioSourceType> members[] = {
        {AudioSourceType::MainTheme, "MainTheme"}, {AudioSourceType::Effects, "Effects"}};
};

}  // namespace sky
