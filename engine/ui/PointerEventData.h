#pragma once
// Event records. A PointerEventData is the record of one pointer (the mouse
// buttons are pointers -1, -2, -3; a touch is its finger id). The event
// system keeps it current while the pointer exists: position, delta, the
// objects under it, pressed and dragged. Keep a Ref<PointerEventData> to
// follow a pointer across frames: it reads empty once the pointer is gone.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RaycastResult.h"

namespace sky {

class GameObject;

class BaseEventData : public Object {
public:
    bool used = false;
    void Use() { used = true; }
};

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

class PointerEventData : public BaseEventData {
public:
    int pointerId = 0;
    PointerButton button = PointerButton::Left;
    Vector2 position;
    Vector2 delta;          // movement since the previous frame
    Vector2 pressPosition;  // where the current press began
    Vector2 scrollDelta;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerEnter;     // object the pointer is over (that got the enter)
    Ref<GameObject> pointerPress;     // object that handled the press (gets up and click)
    Ref<GameObject> rawPointerPress;  // object under the pointer at the press
    Ref<GameObject> lastPress;
    Ref<GameObject> pointerDrag;      // object that gets the drag events
    std::vector<Ref<GameObject>> hovered;
    bool eligibleForClick = false;
    int clickCount = 0;
    float clickTime = 0.0f;  // unscaled time of the last press
    // Set to false in OnInitializePotentialDrag to begin dragging at the first movement.
    bool useDragThreshold = true;
    bool dragging = false;

    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
    GameObject* enterObject() const { return pointerEnter.Get(); }
    GameObject* pressObject() const { return pointerPress.Get(); }
};

}  // namespace sky
