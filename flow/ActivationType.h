#pragma once
// How a quest starts once its start gate opens: by itself, or when the
// player presses the start button.
#include "engine/core/EnumTable.h"

namespace sky {

enum class ActivationType : int {
    Auto = 10,
    UIActivation = 20,
};

template <>
struct EnumTraits<ActivationType> {
    static constexpr EnumMember<ActivationType> members[] = {
        {ActivationType::Auto, "Auto"},
        {ActivationType::UIActivation, "UIActivation"},
    };
};

}  // namespace sky
