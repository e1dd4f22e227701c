/*
 * Copies the Input module's mouse and touch state into a PointerFrame, so that its consumer works
 * from one snapshot. mousePresent is not read from Input and keeps its default of true.
 */
#include "engine/ui/PointerFrame.h"

#include "engine/input/Input.h"

namespace sky {

PointerFrame PointerFrame::FromInput() {
    PointerFrame f;
    const Vector3 p = Input::mousePosition();
    f.mousePosition = Vector2(p.x, p.y);
    for (int b = 0; b < 3; ++b) {
        f.mouseHeld[b] = Input::GetMouseButton(b);
        f.mouseDown[b] = Input::GetMouseButtonDown(b);
        f.mouseUp[b] = Input::GetMouseButtonUp(b);
    }
    f.scrollDelta = Input::mouseScrollDelta();
    const int n = Input::touchCount();
    f.touches.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) f.touches.push_back(Input::GetTouch(i));
    return f;
}

}  // namespace sky
