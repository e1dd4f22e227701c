#pragma once
// Conversions between screen points (pixels, bottom-left origin) and
// rectangles. With no camera the screen is the world's XY plane (screen-space
// overlay canvases); with a camera, points are projected through it.
#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace sky {

class Camera;
class RectTransform;

class RectTransformUtility {
public:
    // The point of the rectangle's plane under the screen point; false when
    // the view ray runs parallel to the plane.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                   const Camera* camera, Vector3& worldPoint);
    // The same in the rectangle's local space (pivot at the origin).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                   const Camera* camera, Vector2& localPoint);
    // Min edges inside, max edges outside.
    static bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint,
                                             const Camera* camera);
    static Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint);
    static Ray ScreenPointToRay(const Camera* camera, const Vector2& screenPoint);
};

}  // namespace sky
