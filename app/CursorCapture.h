#pragma once
// Mouse look in a window: a click on the game view (not on the UI, with no
// screen open) captures the mouse; Escape, losing the focus or a screen that
// opens frees it. While it is free the mouse moves the pointer but not the
// view, and the click that captures it reaches nothing else (no kick). The
// app passes every window event through Filter and calls AfterFrame after
// each step; the hero itself locks nothing.
#include <functional>

#include "engine/math/Vector2.h"

union SDL_Event;

namespace sky {

class CursorCapture {
public:
    struct Hooks {
        std::function<bool()> pointerOverUi;   // the pointer rests on a UI element
        std::function<bool()> screenOpen;      // a screen of the hub is open
        std::function<void(bool)> setCaptured;  // the platform's relative mouse mode
    };
    // The hooks of the running game: the current event system, the hub among
    // the registry's beans, and SDL's relative mouse mode.
    static Hooks GameHooks();

    explicit CursorCapture(Hooks hooks);

    // Whether the event goes on to the input system; it may be changed first
    // (a free mouse's motion loses its delta).
    bool Filter(SDL_Event& event);
    // Filter, then on to the input system when it passes.
    void Feed(const SDL_Event& event);
    void AfterFrame();
    bool captured() const { return captured_; }

private:
    void SetCaptured(bool captured);

    Hooks hooks_;
    bool captured_ = false;
    int swallowedButton_ = -1;  // the button whose press captured: its release goes too
};

}  // namespace sky
