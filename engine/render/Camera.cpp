/*
 * Registers enabled cameras with the RenderSystem and converts points between world, viewport and
 * screen space. Viewport coordinates run from 0 to 1 across the camera's pixelRect, and z carries
 * the depth along the camera's forward axis in all conversions. Screen conversions are built on
 * the viewport ones, and rays on ViewportToWorldPoint. Everything is computed from the current
 * fields and transform, so nothing has to be refreshed after a change.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderSystem.h"

namespace sky {

void Camera::Describe(TypeBuilder<Camera>& t) {
    t.Base<Behaviour>();
    t.Field("fieldOfView", &Camera::fieldOfView);
    t.Field("nearClipPlane", &Camera::nearClipPlane);
    t.Field("farClipPlane", &Camera::farClipPlane);
    t.Field("clearFlags", &Camera::clearFlags);
    t.Field("backgroundColor", &Camera::backgroundColor);
    t.Field("rect", &Camera::rect);
    t.Field("depth", &Camera::depth);
    t.Field("cullingMask", &Camera::cullingMask);
}

// Returns the first match in the registry's order, regardless of depth. Null when there is no
// current world, no RenderSystem or no enabled camera with the tag.
Camera* Camera::main() {
    World* w = World::Current();
    RenderSystem* rs = w ? w->FindSystem<RenderSystem>() : nullptr;
    if (!rs) return nullptr;
    for (const auto& ref : rs->cameras().items())
        if (Camera* c = ref.Get(); c && c->CompareTag("MainCamera") && c->isActiveAndEnabled()) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    World* w = World::Current();
    RenderSystem* rs = w ? w->FindSystem<RenderSystem>() : nullptr;
    if (!rs) return out;
    for (const auto& ref : rs->cameras().items())
        if (Camera* c = ref.Get(); c && c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

void Camera::OnEnable() { world().System<RenderSystem>().cameras().Add(*this); }

void Camera::OnDisable() {
    // Looks the system up without requiring it, so disabling still works when there is none.
    if (auto* rs = world().FindSystem<RenderSystem>()) rs->cameras().Remove(*this);
}

Rect Camera::pixelRect() const {
    const RenderSystem* rs = world().FindSystem<RenderSystem>();
    const float sw = static_cast<float>(rs ? rs->screenWidth() : RenderSystem::HeadlessWidth());
    const float sh = static_cast<float>(rs ? rs->screenHeight() : RenderSystem::HeadlessHeight());
    // Parts of the rect outside the screen are cut off: x from 0.5 to 1.2 on an 800 pixel wide
    // screen covers 400 to 800.
    const float x0 = std::clamp(rect.xMin(), 0.0f, 1.0f), x1 = std::clamp(rect.xMax(), 0.0f, 1.0f);
    const float y0 = std::clamp(rect.yMin(), 0.0f, 1.0f), y1 = std::clamp(rect.yMax(), 0.0f, 1.0f);
    return Rect::MinMaxRect(x0 * sw, y0 * sh, x1 * sw, y1 * sh);
}

// At least 1, even when the clamped rect is empty.
int Camera::pixelWidth() const { return std::max(1, static_cast<int>(std::lround(pixelRect().width))); }
int Camera::pixelHeight() const { return std::max(1, static_cast<int>(std::lround(pixelRect().height))); }

float Camera::aspect() const {
    const Rect r = pixelRect();
    // An empty rect falls back to 1, which keeps the projection free of a division by zero.
    return r.height > 0.0f && r.width > 0.0f ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::projectionMatrix() const {
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // The object's own scale is left out so it cannot distort the view. The camera looks along its
    // local +z, and the flip turns that into -z in view space.
    return Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) * Matrix4x4::TRS(t.position(), t.rotation(), Vector3::one()).inverse();
}

// With a 90 degree field of view and aspect 1, local (1, 0, 2) gives ndcX 0.5 and so viewport
// (0.75, 0.5, 2). A negative z in the result means the point is behind the camera.
Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Transform& t = transform();
    const Vector3 local = Quaternion::Inverse(t.rotation()) * (world - t.position());
    const float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    // Perspective divide by the depth; a point on the camera plane maps to infinity.
    const float d = local.z != 0.0f ? local.z : 1e-20f;
    const float ndcX = local.x / (d * tanHalf * aspect());
    const float ndcY = local.y / (d * tanHalf);
    return {ndcX * 0.5f + 0.5f, ndcY * 0.5f + 0.5f, local.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
    const Transform& t = transform();
    const float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    // Undoes the perspective divide by multiplying with depth v.z, so a depth of 0 gives the
    // camera's position whatever x and y are.
    const Vector3 local((v.x * 2.0f - 1.0f) * tanHalf * aspect() * v.z, (v.y * 2.0f - 1.0f) * tanHalf * v.z, v.z);
    return t.position() + t.rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    const Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    const Rect r = pixelRect();
    // An empty rect gives 0 rather than dividing by zero.
    return {r.width > 0.0f ? (s.x - r.x) / r.width : 0.0f, r.height > 0.0f ? (s.y - r.y) / r.height : 0.0f, s.z};
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    // The ray starts on the near plane, and the z passed in is ignored. nearClipPlane must not be
    // 0, or origin and camera position coincide and leave no direction.
    const Vector3 origin = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    return Ray(origin, origin - transform().position());
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

}  // namespace sky
