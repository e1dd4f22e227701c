#pragma once
// The pointer input of one frame, as the EventSystem consumes it. The
// default source reads the Input module; tests (or any other source) give
// frames directly, so the event system does not depend on a device.
#include <vector>

#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"

namespace sky {

struct PointerFrame {
    bool mousePresent = true;
    Vector2 mousePosition;
    bool mouseHeld[3] = {false, false, false};
    bool mouseDown[3] = {false, false, false};  // pressed this frame
    bool mouseUp[3] = {false, false, false};    // released this frame
    Vector2 scrollDelta;
    std::vector<Touch> touches;

    // The state the Input module reports for this frame.
    static PointerFrame FromInput();

    // Builders for scripted input.
    static PointerFrame MouseAt(const Vector2& p) {
        PointerFrame f;
        f.mousePosition = p;
        return f;
    }
    PointerFrame& Press(int button = 0) {
        mouseDown[button] = true;
        mouseHeld[button] = true;
        return *this;
    }
    PointerFrame& Hold(int button = 0) {
        mouseHeld[button] = true;
        return *this;
    }
    PointerFrame& Release(int button = 0) {
        mouseUp[button] = true;
        mouseHeld[button] = false;
        return *this;
    }
    PointerFrame& AddTouch(int fingerId, const Vector2& p, TouchPhase phase) {
        Touch t;
        t.fingerId = fingerId;
        t.position = p;
        t.phase = phase;
        touches.push_back(t);
        return *this;
    }
};

}  // namespace sky
