#pragma once
// One entry of the axes table (assets/input/axes.json). Several entries may
// share a name; a read of that name gives the entry with the largest magnitude.
//
// Key axes move their value toward +1 while a positive key is held and toward
// -1 while a negative key is held, at `sensitivity` units per second, and back
// to 0 at `gravity` units per second when neither (or both) is held; with
// `snap` the value jumps to 0 first when the opposite direction is pressed.
// The raw read is -1, 0 or +1. Mouse axes read the frame's pointer motion
// (pixels) or wheel steps times `sensitivity`, raw and smoothed alike. Any
// read whose magnitude is below `dead` is 0; `invert` flips the sign.
// Buttons: GetButton is true while a positive key (main or alternate) is held.
#include <string>

#include "engine/core/EnumTable.h"
#include "engine/input/KeyCode.h"

namespace sky {

enum class AxisType { KeyOrMouseButton, MouseMovement };
enum class MouseAxis { X, Y, Wheel };

template <>
struct EnumTraits<AxisType> {
    static constexpr EnumMember<AxisType> members[] = {
        {AxisType::KeyOrMouseButton, "KeyOrMouseButton"}, {AxisType::MouseMovement, "MouseMovement"}};
};
template <>
struct EnumTraits<MouseAxis> {
    static constexpr EnumMember<MouseAxis> members[] = {
        {MouseAxis::X, "X"}, {MouseAxis::Y, "Y"}, {MouseAxis::Wheel, "Wheel"}};
};

struct InputAxis {
    std::string name;
    std::string descriptiveName;
    AxisType type = AxisType::KeyOrMouseButton;
    KeyCode positiveButton = KeyCode::None;
    KeyCode negativeButton = KeyCode::None;
    KeyCode altPositiveButton = KeyCode::None;
    KeyCode altNegativeButton = KeyCode::None;
    MouseAxis axis = MouseAxis::X;
    // Defaults make a bare key entry an instant button.
    float gravity = 1000.0f;
    float sensitivity = 1000.0f;
    float dead = 0.0f;
    bool snap = false;
    bool invert = false;
};

}  // namespace sky
