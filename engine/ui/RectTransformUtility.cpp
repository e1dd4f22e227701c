/*
 * Maps between screen points and a rectangle's plane. The containment test builds on the
 * local-point conversion, which builds on the world-point one, which intersects a view ray with
 * the plane; a failure at any stage returns false and leaves the caller's output unwritten.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace sky {

Ray RectTransformUtility::ScreenPointToRay(const Camera* camera, const Vector2& screenPoint) {
    if (camera) return camera->ScreenPointToRay(Vector3(screenPoint.x, screenPoint.y, 0));
    Ray r;
    // Starts far in front of the XY plane, so that rectangles at ordinary depths, negative z
    // included, lie ahead of the ray.
    r.origin = Vector3(screenPoint.x, screenPoint.y, -100000.0f);
    r.direction = Vector3::forward();
    return r;
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint) {
    if (camera) {
        const Vector3 s = camera->WorldToScreenPoint(worldPoint);
        return Vector2(s.x, s.y);
    }
    return Vector2(worldPoint.x, worldPoint.y);
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                              const Camera* camera, Vector3& worldPoint) {
    const Ray ray = ScreenPointToRay(camera, screenPoint);
    const Vector3 normal = rect.rotation() * Vector3::back();
    const Vector3 origin = rect.position();
    const float denom = Vector3::Dot(normal, ray.direction);
    // Nearly parallel rays are rejected too, since dividing by a tiny denom would throw the point
    // far away.
    if (std::fabs(denom) < 1e-6f) return false;
    // The normal appears above and below the division, so its sign cancels and a rectangle seen
    // from behind works as well. Without a camera, an unrotated rectangle at z 0 gives -100000 /
    // -1, so t = 100000.
    const float t = Vector3::Dot(normal, origin - ray.origin) / denom;
    worldPoint = ray.GetPoint(t);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                              const Camera* camera, Vector2& localPoint) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    const Vector3 local = rect.InverseTransformPoint(world);
    localPoint = Vector2(local.x, local.y);
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint,
                                                        const Camera* camera) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    // Both the point and rect() are in pivot-centred local space, so rotation and scale are
    // already accounted for.
    return rect.rect().Contains(local);
}

}  // namespace sky
