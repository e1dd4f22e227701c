/*
 * Declares the pointer types and the table that pairs each value with its text name.
 */
#pragma once
// The kind of a screen-edge pointer.
#include "engine/core/EnumTable.h"

namespace sky {

enum class ArrowPointerType : int {
    Enemy = 0,
    Info = 10,
    Hook = 20,
    None = 9999,
};

template <>
struct EnumTraits<ArrowPointerType> {
    // The rows are written by hand, so a new enumerator needs its own row here.
    static constexpr EnumMember<ArrowPointerType> members[] = {
        {ArrowPointerType::Enemy, "Enemy"},
        {ArrowPointerType::Info, "Info"},
        {ArrowPointerType::Hook, "Hook"},
        {ArrowPointerType::None, "None"},
    };
};

}  // namespace sky
