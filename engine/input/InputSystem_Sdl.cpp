// SDL events into the input state.
#include <SDL.h>

#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"

namespace sky {
namespace {

// Translates an SDL keycode into the KeyCode that InputState uses as an index. Letters and digits
// pass through unchanged; the rest go through the table, because SDL gives keys without a
// character, such as the arrows, large values outside the KeyCode range.
KeyCode KeyFromSdl(SDL_Keycode sym) {
    // Printable keys share their ASCII code (letters in lower case).
    if ((sym >= SDLK_a && sym <= SDLK_z) || (sym >= SDLK_0 && sym <= SDLK_9)) return static_cast<KeyCode>(sym);
    switch (sym) {
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_QUOTE: return KeyCode::Quote;
        case SDLK_COMMA: return KeyCode::Comma;
        case SDLK_MINUS: return KeyCode::Minus;
        case SDLK_PERIOD: return KeyCode::Period;
        case SDLK_SLASH: return KeyCode::Slash;
        case SDLK_SEMICOLON: return KeyCode::Semicolon;
        case SDLK_EQUALS: return KeyCode::Equals;
        case SDLK_LEFTBRACKET: return KeyCode::LeftBracket;
        case SDLK_BACKSLASH: return KeyCode::Backslash;
        case SDLK_RIGHTBRACKET: return KeyCode::RightBracket;
        case SDLK_BACKQUOTE: return KeyCode::BackQuote;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_KP_0: return KeyCode::Keypad0;
        case SDLK_KP_1: return KeyCode::Keypad1;
        case SDLK_KP_2: return KeyCode::Keypad2;
        case SDLK_KP_3: return KeyCode::Keypad3;
        case SDLK_KP_4: return KeyCode::Keypad4;
        case SDLK_KP_5: return KeyCode::Keypad5;
        case SDLK_KP_6: return KeyCode::Keypad6;
        case SDLK_KP_7: return KeyCode::Keypad7;
        case SDLK_KP_8: return KeyCode::Keypad8;
        case SDLK_KP_9: return KeyCode::Keypad9;
        case SDLK_KP_PERIOD: return KeyCode::KeypadPeriod;
        case SDLK_KP_DIVIDE: return KeyCode::KeypadDivide;
        case SDLK_KP_MULTIPLY: return KeyCode::KeypadMultiply;
        case SDLK_KP_MINUS: return KeyCode::KeypadMinus;
        case SDLK_KP_PLUS: return KeyCode::KeypadPlus;
        case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_INSERT: return KeyCode::Insert;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_PAGEUP: return KeyCode::PageUp;
        case SDLK_PAGEDOWN: return KeyCode::PageDown;
        case SDLK_F1: return KeyCode::F1;
        case SDLK_F2: return KeyCode::F2;
        case SDLK_F3: return KeyCode::F3;
        case SDLK_F4: return KeyCode::F4;
        case SDLK_F5: return KeyCode::F5;
        case SDLK_F6: return KeyCode::F6;
        case SDLK_F7: return KeyCode::F7;
        case SDLK_F8: return KeyCode::F8;
        case SDLK_F9: return KeyCode::F9;
        case SDLK_F10: return KeyCode::F10;
        case SDLK_F11: return KeyCode::F11;
        case SDLK_F12: return KeyCode::F12;
        case SDLK_CAPSLOCK: return KeyCode::CapsLock;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RALT: return KeyCode::RightAlt;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RGUI: return KeyCode::RightMeta;
        case SDLK_LGUI: return KeyCode::LeftMeta;
        // PressKey and ReleaseKey reject None, so a key without an entry here has no effect.
        default: return KeyCode::None;
    }
}

// SDL numbers mouse buttons 1 left, 2 middle, 3 right, 4 and 5 side.
int MouseButtonFromSdl(Uint8 button) {
    // SDL's 3 (right) becomes 1 and its 2 (middle) stays 2, so simply subtracting one would swap
    // the two.
    switch (button) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        case SDL_BUTTON_X1: return 3;
        case SDL_BUTTON_X2: return 4;
        default: return -1;
    }
}

// Pixels per window point (differs from 1 on high-density displays).
Vector2 PixelScale(std::uint32_t windowId) {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    // Without a window to ask, points and pixels are treated as equal.
    if (!window) return Vector2::one();
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GetWindowSizeInPixels(window, &pw, &ph);
    // Keeps the division below away from zero and falls back to a scale of 1 when a size isn't
    // usable.
    if (w <= 0 || h <= 0 || pw <= 0 || ph <= 0) return Vector2::one();
    // A window 800 points wide with 1600 pixels across gives a horizontal scale of 2.
    return {static_cast<float>(pw) / static_cast<float>(w), static_cast<float>(ph) / static_cast<float>(h)};
}

}  // namespace

// Window coordinates (points, top-left origin) to screen pixels (bottom-left origin).
Vector2 InputSystem::SdlToScreen(std::uint32_t windowId, float x, float y) const {
    const Vector2 s = PixelScale(windowId);
    // Scaling comes before the flip, since Screen::height is in pixels: with height 1200 and scale
    // 2, y 100 becomes 1200 - 200 = 1000.
    return {x * s.x, static_cast<float>(Screen::height()) - y * s.y};
}

// Finds the touch id that belongs to an SDL finger, and begins a new touch when there is none and
// create is set. Returns -1 for an unknown finger otherwise; position is used only for a new
// touch.
int InputSystem::FingerFor(std::int64_t sdlFinger, bool create, Vector2 position) {
    if (auto it = sdlFingers_.find(sdlFinger); it != sdlFingers_.end()) return it->second;
    if (!create) return -1;
    const int id = state_.BeginTouch(position);
    sdlFingers_[sdlFinger] = id;
    return id;
}

void InputSystem::HandleSdlEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
            if (!e.key.repeat) state_.PressKey(KeyFromSdl(e.key.keysym.sym));
            break;
        case SDL_KEYUP:
            state_.ReleaseKey(KeyFromSdl(e.key.keysym.sym));
            break;
        case SDL_TEXTINPUT:
            // Text has its own event, so characters repeated by a held key are still typed
            // although the key-down case skips the repeats.
            state_.TypeText(e.text.text);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (int b = MouseButtonFromSdl(e.button.button); b >= 0) state_.PressMouseButton(b);
            break;
        case SDL_MOUSEBUTTONUP:
            if (int b = MouseButtonFromSdl(e.button.button); b >= 0) state_.ReleaseMouseButton(b);
            break;
        case SDL_MOUSEMOTION: {
            // The relative motion needs the scale alone, without the height offset that
            // SdlToScreen adds: yrel 5 at scale 2 becomes -10.
            const Vector2 s = PixelScale(e.motion.windowID);
            const Vector2 pos = SdlToScreen(e.motion.windowID, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            // Window y grows downwards; screen y grows upwards.
            state_.MoveMouse(pos, {static_cast<float>(e.motion.xrel) * s.x, -static_cast<float>(e.motion.yrel) * s.y});
            break;
        }
        case SDL_MOUSEWHEEL: {
            // SDL reports opposite signs when the wheel direction is flipped, so multiplying by -1
            // brings both settings to one sense.
            const float flip = (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) ? -1.0f : 1.0f;
            state_.Scroll({e.wheel.preciseX * flip, e.wheel.preciseY * flip});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger coordinates are 0..1 across the window, top-left origin.
            const Vector2 pos{e.tfinger.x * static_cast<float>(Screen::width()),
                              (1.0f - e.tfinger.y) * static_cast<float>(Screen::height())};
            const std::int64_t key = e.tfinger.fingerId;
            // Only a finger-down may create a touch, so motion or a lift from a finger forgotten
            // on focus loss is ignored.
            const int id = FingerFor(key, e.type == SDL_FINGERDOWN, pos);
            if (id < 0) break;
            if (e.type == SDL_FINGERUP) {
                // The move must come before EndTouch, because MoveTouch ignores a finger that is
                // ending and the lift position would be lost.
                state_.MoveTouch(id, pos);
                state_.EndTouch(id);
                // The SDL id is freed now, while InputState keeps the finger until its last phase
                // has been shown. A new press with the same SDL id before then becomes a separate
                // touch with another id.
                sdlFingers_.erase(key);
            } else {
                // Right after BeginTouch this sets the same position again and changes nothing.
                state_.MoveTouch(id, pos);
            }
            break;
        }
        case SDL_WINDOWEVENT:
            // Any window event (shown, exposed, resized...) refreshes the screen size.
            if (SDL_Window* window = SDL_GetWindowFromID(e.window.windowID)) {
                int pw = 0, ph = 0;
                SDL_GetWindowSizeInPixels(window, &pw, &ph);
                if (pw > 0 && ph > 0) Screen::SetSize(pw, ph);
            } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // With no window to ask for pixels, the size carried by the event is used.
                Screen::SetSize(e.window.data1, e.window.data2);
            }
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys released while another window has focus never reach us.
                state_.ReleaseAll();
                // ReleaseAll has canceled these touches, so the SDL ids must not lead to them any
                // more; a finger still down is picked up again only at its next finger-down.
                sdlFingers_.clear();
            }
            break;
        default:
            break;
    }
}

}  // namespace sky
