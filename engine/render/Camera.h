#pragma once
// Camera: a perspective view of the world from its transform (looking along
// +Z, Y up). Viewport coordinates run 0..1 over the camera's rect; screen
// coordinates are pixels with the origin at the bottom-left of the screen.
// In points returned, z is the signed depth in world units along the view
// direction (negative behind the camera); in points given, z is that depth.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/EnumTable.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"

namespace sky {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Behaviour {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.192f, 0.302f, 0.475f, 0.0f};
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};  // viewport on the screen, normalised
    float depth = 0.0f;                 // cameras draw in ascending depth
    int cullingMask = -1;               // layers drawn (bit per layer)

    // The first enabled camera tagged "MainCamera" of the current world, or null.
    static Camera* main();
    // Enabled cameras of the current world, in the order they were enabled.
    static std::vector<Camera*> allCameras();

    // The part of the screen this camera draws to, in pixels.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // OpenGL clip matrix of this camera (depth -1 at near, +1 at far).
    Matrix4x4 projectionMatrix() const;
    // World to view space, where the camera looks down -Z (OpenGL convention).
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    // Rays start on the near plane and point away from the camera.
    Ray ViewportPointToRay(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector3& screen) const;

    static void Describe(TypeBuilder<Camera>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

template <>
struct EnumTraits<CameraClearFlags> {
    static constexpr EnumMember<CameraClearFlags> members[] = {
        {CameraClearFlags::Skybox, "Skybox"}, {CameraClearFlags::SolidColor, "SolidColor"},
        {CameraClearFlags::Depth, "Depth"}, {CameraClearFlags::Nothing, "Nothing"}};
};

}  // namespace sky
