#pragma once
// One hit of a UI raycast. Results are ordered topmost first.
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace sky {

class GameObject;
class Graphic;
class Canvas;

struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;
    Vector2 screenPosition;
    int sortingOrder = 0;
    int depth = 0;  // draw position within its canvas (larger is drawn later)
    bool isValid() const { return gameObject.IsAlive(); }
};

}  // namespace sky
