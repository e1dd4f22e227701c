/*
 * Defines the key codes shared by the keyboard and the mouse, with a table of their names. A code
 * is also the index into InputState's key arrays, so one press, hold and release path serves keys
 * and mouse buttons alike. SDL keys arrive through KeyFromSdl and mouse buttons through
 * MouseButtonKey, and both yield a KeyCode. A new key needs a value below kKeyCodeCount, an entry
 * in the name table and, to be reachable from SDL, a case in KeyFromSdl.
 */
#pragma once
// Keyboard keys and mouse buttons. Printable keys carry their ASCII code
// (letters in lower case); the others follow in fixed ranges. Axis tables
// name keys by member name ("A", "Space", "Alpha1", "LeftArrow", "Mouse0").
#include <cstdint>

#include "engine/core/EnumTable.h"

namespace sky {

// The fixed underlying type makes a cast from any int in its range well defined, which ReleaseAll
// relies on when it walks through numbers that have no member.
enum class KeyCode : std::int32_t {
    // InputState treats 0 as no key: it is never recorded and always reads as not held.
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Quote = 39,
    Comma = 44,
    Minus = 45,
    Period = 46,
    Slash = 47,
    // Must keep the ASCII order, since KeyFromSdl casts the digits directly: 48 is '0', so Alpha9
    // is 57.
    Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Semicolon = 59,
    Equals = 61,
    LeftBracket = 91,
    Backslash = 92,
    RightBracket = 93,
    BackQuote = 96,
    // Cast directly from SDL as well, so A to Z must stay 97 to 122.
    A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Delete = 127,
    // From here on the codes lie above the ASCII range. Keypad9 comes out as 265, just below
    // KeypadPeriod.
    Keypad0 = 256, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadPeriod = 266,
    KeypadDivide = 267,
    KeypadMultiply = 268,
    KeypadMinus = 269,
    KeypadPlus = 270,
    KeypadEnter = 271,
    UpArrow = 273,
    DownArrow = 274,
    RightArrow = 275,
    LeftArrow = 276,
    Insert = 277,
    Home = 278,
    End = 279,
    PageUp = 280,
    PageDown = 281,
    // Counts up to 293 for F12, which stays clear of CapsLock at 301.
    F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    CapsLock = 301,
    RightShift = 303,
    LeftShift = 304,
    RightControl = 305,
    LeftControl = 306,
    RightAlt = 307,
    LeftAlt = 308,
    RightMeta = 309,
    LeftMeta = 310,
    // Mouse buttons: 0 left, 1 right, 2 middle, 3 and 4 the side buttons.
    Mouse0 = 323, Mouse1, Mouse2, Mouse3, Mouse4,
};

// Also the length of each KeySet in InputState; Valid turns away codes from 512 up, so a larger
// one would be ignored without an error.
inline constexpr int kKeyCodeCount = 512;  // every KeyCode value is below this
inline constexpr int kMouseButtonCount = 5;

// Depends on the mouse codes being consecutive: button 2 gives 323 + 2 = 325, which is Mouse2.
constexpr KeyCode MouseButtonKey(int button) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}

// Pairs each KeyCode member with its spelling as text. The list is written by hand, so the
// compiler doesn't notice a member that is left out.
template <>
struct EnumTraits<KeyCode> {
    static constexpr EnumMember<KeyCode> members[] = {
        {KeyCode::None, "None"},
        {KeyCode::Backspace, "Backspace"},
        {KeyCode::Tab, "Tab"},
        {KeyCode::Return, "Return"},
        {KeyCode::Escape, "Escape"},
        {KeyCode::Space, "Space"},
        {KeyCode::Quote, "Quote"},
        {KeyCode::Comma, "Comma"},
        {KeyCode::Minus, "Minus"},
        {KeyCode::Period, "Period"},
        {KeyCode::Slash, "Slash"},
        {KeyCode::Alpha0, "Alpha0"}, {KeyCode::Alpha1, "Alpha1"}, {KeyCode::Alpha2, "Alpha2"},
        {KeyCode::Alpha3, "Alpha3"}, {KeyCode::Alpha4, "Alpha4"}, {KeyCode::Alpha5, "Alpha5"},
        {KeyCode::Alpha6, "Alpha6"}, {KeyCode::Alpha7, "Alpha7"}, {KeyCode::Alpha8, "Alpha8"},
        {KeyCode::Alpha9, "Alpha9"},
        {KeyCode::Semicolon, "Semicolon"},
        {KeyCode::Equals, "Equals"},
        {KeyCode::LeftBracket, "LeftBracket"},
        {KeyCode::Backslash, "Backslash"},
        {KeyCode::RightBracket, "RightBracket"},
        {KeyCode::BackQuote, "BackQuote"},
        {KeyCode::A, "A"}, {KeyCode::B, "B"}, {KeyCode::C, "C"}, {KeyCode::D, "D"}, {KeyCode::E, "E"},
        {KeyCode::F, "F"}, {KeyCode::G, "G"}, {KeyCode::H, "H"}, {KeyCode::I, "I"}, {KeyCode::J, "J"},
        {KeyCode::K, "K"}, {KeyCode::L, "L"}, {KeyCode::M, "M"}, {KeyCode::N, "N"}, {KeyCode::O, "O"},
        {KeyCode::P, "P"}, {KeyCode::Q, "Q"}, {KeyCode::R, "R"}, {KeyCode::S, "S"}, {KeyCode::T, "T"},
        {KeyCode::U, "U"}, {KeyCode::V, "V"}, {KeyCode::W, "W"}, {KeyCode::X, "X"}, {KeyCode::Y, "Y"},
        {KeyCode::Z, "Z"},
        {KeyCode::Delete, "Delete"},
        {KeyCode::Keypad0, "Keypad0"}, {KeyCode::Keypad1, "Keypad1"}, {KeyCode::Keypad2, "Keypad2"},
        {KeyCode::Keypad3, "Keypad3"}, {KeyCode::Keypad4, "Keypad4"}, {KeyCode::Keypad5, "Keypad5"},
        {KeyCode::Keypad6, "Keypad6"}, {KeyCode::Keypad7, "Keypad7"}, {KeyCode::Keypad8, "Keypad8"},
        {KeyCode::Keypad9, "Keypad9"},
        {KeyCode::KeypadPeriod, "KeypadPeriod"},
        {KeyCode::KeypadDivide, "KeypadDivide"},
        {KeyCode::KeypadMultiply, "KeypadMultiply"},
        {KeyCode::KeypadMinus, "KeypadMinus"},
        {KeyCode::KeypadPlus, "KeypadPlus"},
        {KeyCode::KeypadEnter, "KeypadEnter"},
        {KeyCode::UpArrow, "UpArrow"},
        {KeyCode::DownArrow, "DownArrow"},
        {KeyCode::RightArrow, "RightArrow"},
        {KeyCode::LeftArrow, "LeftArrow"},
        {KeyCode::Insert, "Insert"},
        {KeyCode::Home, "Home"},
        {KeyCode::End, "End"},
        {KeyCode::PageUp, "PageUp"},
        {KeyCode::PageDown, "PageDown"},
        {KeyCode::F1, "F1"}, {KeyCode::F2, "F2"}, {KeyCode::F3, "F3"}, {KeyCode::F4, "F4"},
        {KeyCode::F5, "F5"}, {KeyCode::F6, "F6"}, {KeyCode::F7, "F7"}, {KeyCode::F8, "F8"},
        {KeyCode::F9, "F9"}, {KeyCode::F10, "F10"}, {KeyCode::F11, "F11"}, {KeyCode::F12, "F12"},
        {KeyCode::CapsLock, "CapsLock"},
        {KeyCode::RightShift, "RightShift"},
        {KeyCode::LeftShift, "LeftShift"},
        {KeyCode::RightControl, "RightControl"},
        {KeyCode::LeftControl, "LeftControl"},
        {KeyCode::RightAlt, "RightAlt"},
        {KeyCode::LeftAlt, "LeftAlt"},
        {KeyCode::RightMeta, "RightMeta"},
        {KeyCode::LeftMeta, "LeftMeta"},
        {KeyCode::Mouse0, "Mouse0"}, {KeyCode::Mouse1, "Mouse1"}, {KeyCode::Mouse2, "Mouse2"},
        {KeyCode::Mouse3, "Mouse3"}, {KeyCode::Mouse4, "Mouse4"},
    };
};

}  // namespace sky
