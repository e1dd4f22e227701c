#pragma once
// Logical inputs. Every member is one float channel of the input hub
// (InputManager); values on a channel lie in -1..1.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/core/EnumTable.h"

namespace sky {

enum class InputType : std::int32_t {
    None = 0,  // a channel exists for it, but the desktop module never polls it
    Horizontal = 1,      // look, horizontal
    Vertical = 2,        // look, vertical
    HorizontalMove = 3,  // movement, sideways
    VerticalMove = 4,    // movement, forward and back
    Jump = 5,
    Kick = 6,
    Interact = 7,
    Ability1 = 100,  // the seven skill buttons
    Ability2 = 101,
    Ability3 = 102,
    Ability4 = 103,
    Ability5 = 104,
    Ability6 = 105,
    Ability7 = 106,
};

template <>
struct EnumTraits<InputType> {
    static constexpr EnumMember<InputType> members[] = {
        {InputType::None, "None"},
        {InputType::Horizontal, "Horizontal"},
        {InputType::Vertical, "Vertical"},
        {InputType::HorizontalMove, "HorizontalMove"},
        {InputType::VerticalMove, "VerticalMove"},
        {InputType::Jump, "Jump"},
        {InputType::Kick, "Kick"},
        {InputType::Interact, "Interact"},
        {InputType::Ability1, "Ability1"},
        {InputType::Ability2, "Ability2"},
        {InputType::Ability3, "Ability3"},
        {InputType::Ability4, "Ability4"},
        {InputType::Ability5, "Ability5"},
        {InputType::Ability6, "Ability6"},
        {InputType::Ability7, "Ability7"},
    };
};

struct InputEnumUtils {
    // Every InputType in ascending order. The hub makes its channels from it
    // and the desktop module polls in this order.
    static constexpr std::array<InputType, 15> AllInputsTypes = {
        InputType::None,     InputType::Horizontal, InputType::Vertical, InputType::HorizontalMove,
        InputType::VerticalMove, InputType::Jump,   InputType::Kick,     InputType::Interact,
        InputType::Ability1, InputType::Ability2,   InputType::Ability3, InputType::Ability4,
        InputType::Ability5, InputType::Ability6,   InputType::Ability7,
    };
};

// Equality and hash of InputType by its integer value, for the hub's maps.
struct InputTypeComparer {
    bool operator()(InputType a, InputType b) const { return EnumValue(a) == EnumValue(b); }
    std::size_t operator()(InputType t) const { return std::hash<std::int32_t>()(EnumValue(t)); }
};

}  // namespace sky
