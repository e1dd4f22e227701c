#pragma once
// Device state seen by the game, frame by frame. Events (from SDL or from a
// test) are applied as they come; NextFrame() turns them into the state of
// the new frame: held keys, the keys pressed and released since the previous
// frame, the mouse movement and wheel of the frame, and the touch phases.
// A key pressed and released between two frames reads as down and up in the
// same frame (and not held); a touch that begins and ends between two
// frames reads Began in one frame and Ended in the next.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"

namespace sky {

class InputState {
public:
    // ---- Events --------------------------------------------------------
    void PressKey(KeyCode key);
    void ReleaseKey(KeyCode key);
    // 0 left, 1 right, 2 middle, 3 and 4 side buttons; others are ignored.
    void PressMouseButton(int button) { PressKey(MouseButtonKey(button)); }
    void ReleaseMouseButton(int button) { ReleaseKey(MouseButtonKey(button)); }
    // Pointer position in pixels (bottom-left origin) and the motion that
    // led there (which differs from the position change in relative mode).
    void MoveMouse(Vector2 position, Vector2 delta);
    void MoveMouseTo(Vector2 position) { MoveMouse(position, position - liveMouse_); }
    void MoveMouseBy(Vector2 delta) { MoveMouse(liveMouse_ + delta, delta); }
    void Scroll(Vector2 delta);
    // A new finger; returns its fingerId (the smallest one not in use).
    int BeginTouch(Vector2 position);
    // Unknown ids are ignored.
    void MoveTouch(int fingerId, Vector2 position);
    void EndTouch(int fingerId);
    void CancelTouch(int fingerId);
    // Text typed on the keyboard (UTF-8, as the platform composes it).
    void TypeText(std::string_view utf8) { typedSince_ += utf8; }
    // Lifts every key and button and cancels every touch (focus lost).
    void ReleaseAll();

    // ---- Frames --------------------------------------------------------
    void NextFrame();

    bool GetKey(KeyCode key) const { return Test(held_, key); }
    bool GetKeyDown(KeyCode key) const { return Test(down_, key); }
    bool GetKeyUp(KeyCode key) const { return Test(up_, key); }
    bool anyKey() const { return anyHeld_; }
    bool anyKeyDown() const { return anyDown_; }
    Vector2 mousePosition() const { return mouse_; }
    Vector2 mouseDelta() const { return mouseDelta_; }
    Vector2 mouseScrollDelta() const { return scroll_; }
    const std::vector<Touch>& touches() const { return touches_; }
    // The text typed since the previous frame.
    const std::string& inputString() const { return typed_; }

private:
    using KeySet = std::array<bool, kKeyCodeCount>;
    static bool Valid(KeyCode key) { return static_cast<int>(key) > 0 && static_cast<int>(key) < kKeyCodeCount; }
    static bool Test(const KeySet& s, KeyCode key) { return Valid(key) && s[static_cast<int>(key)]; }

    struct Finger {
        int id = 0;
        Vector2 live;         // latest reported position
        Vector2 lastFrame;    // position at the previous frame
        bool reported = false;  // has been visible in at least one frame
        bool ending = false;
        TouchPhase endPhase = TouchPhase::Ended;
    };
    Finger* FindFinger(int id);
    void FinishTouch(int fingerId, TouchPhase phase);

    // Live device state and what happened since the last frame.
    KeySet live_{};
    KeySet pressedSince_{};
    KeySet releasedSince_{};
    Vector2 liveMouse_;
    Vector2 mouseMotionSince_;
    Vector2 scrollSince_;
    std::string typedSince_;
    std::vector<Finger> fingers_;

    // State of the current frame.
    KeySet held_{};
    KeySet down_{};
    KeySet up_{};
    bool anyHeld_ = false;
    bool anyDown_ = false;
    Vector2 mouse_;
    Vector2 mouseDelta_;
    Vector2 scroll_;
    std::vector<Touch> touches_;
    std::string typed_;
};

}  // namespace sky
