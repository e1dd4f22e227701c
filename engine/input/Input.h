#pragma once
// Static access to the input of the current world (its InputSystem, created
// on first use). Reads give the state of the current frame; with no world
// they read as nothing pressed.
#include <string>
#include <string_view>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

union SDL_Event;

namespace sky {

class InputSystem;

class Input {
public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();

    // 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Pixels, origin at the bottom-left of the screen (z is 0).
    static Vector3 mousePosition();
    // Pointer motion of this frame in pixels (y up).
    static Vector2 mousePositionDelta();
    static Vector2 mouseScrollDelta();
    // The text typed on the keyboard since the previous frame (UTF-8).
    static std::string inputString();

    static int touchCount();
    // The i-th touch of this frame; an index out of range gives a default Touch.
    static Touch GetTouch(int index);

    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);

    // For the window's event pump: forwards to the current world's InputSystem.
    static void FeedSdlEvent(const SDL_Event& event);

private:
    static InputSystem* System();
};

}  // namespace sky
