#pragma once
// Member names of the render module's FontStyle, for authored labels.
#include "engine/core/EnumTable.h"
#include "engine/render/Font.h"

namespace sky {

template <>
struct EnumTraits<FontStyle> {
    static constexpr EnumMember<FontStyle> members[] = {{FontStyle::Normal, "Normal"},
                                                        {FontStyle::Bold, "Bold"},
                                                        {FontStyle::Italic, "Italic"},
                                                        {FontStyle::BoldItalic, "BoldItalic"}};
};

}  // namespace sky
