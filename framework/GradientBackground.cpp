/*
 * Draws a two-colour vertical gradient behind a camera by means of a second camera and a quad on a
 * layer of their own. Awake splits the culling masks between the two cameras, then calls
 * RefreshColors, which builds the mesh and material and can be called again later. The quad is
 * created on the first refresh and reused while it exists.
 */
#include "framework/GradientBackground.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace sky {

void GradientBackground::Describe(TypeBuilder<GradientBackground>& t) {
    t.Base<MonoBehaviour>();
    t.Field("topColor", &GradientBackground::topColor);
    t.Field("bottomColor", &GradientBackground::bottomColor);
    t.Field("gradientLayer", &GradientBackground::gradientLayer);
    t.Field("shader", &GradientBackground::shader);
    t.Method("RefreshColors", &GradientBackground::RefreshColors);
}

void GradientBackground::Awake() {
    gradientLayer = Mathf::Clamp(gradientLayer, 0, 31);
    Camera* cam = GetComponent<Camera>();
    if (!cam) {
        Log::Error("Must attach GradientBackground script to the camera");
        return;
    }
    m_camera = Ref<Camera>(cam);
    // The clamp above keeps the shift inside 32 bits, and the unsigned 1 keeps layer 31 valid;
    // layer 7 gives 128.
    const int layerBit = static_cast<int>(1u << static_cast<unsigned>(gradientLayer));
    cam->clearFlags = CameraClearFlags::Depth;
    cam->cullingMask &= ~layerBit;

    GameObject& camObject = GameObject::Create("Gradient Cam");
    Camera& gradientCam = camObject.AddComponent<Camera>();
    // Drawn before the main camera, which clears only depth and so leaves the gradient visible.
    gradientCam.depth = cam->depth - 1.0f;
    gradientCam.cullingMask = layerBit;
    m_gradientCamera = Ref<Camera>(&gradientCam);

    RefreshColors();
}

void GradientBackground::RefreshColors() {
    // A band just filling the view at depth 1 of a 60 degree camera at the origin.
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{-100.0f, 0.577f, 1.0f}, {100.0f, 0.577f, 1.0f}, {-100.0f, -0.577f, 1.0f},
                       {100.0f, -0.577f, 1.0f}});
    // Same order as the vertices, top pair then bottom pair, so the colour changes only
    // vertically.
    mesh->SetColors({topColor, topColor, bottomColor, bottomColor});
    mesh->SetTriangles({0, 1, 2, 1, 3, 2});
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();

    auto material = Material::Create(shader);

    GameObject* plane = m_gradientPlane.Get();
    if (!plane) {
        plane = &GameObject::Create("Gradient Plane");
        plane->AddComponent<MeshFilter>();
        plane->AddComponent<MeshRenderer>();
        m_gradientPlane = Ref<GameObject>(plane);
    }
    if (auto* filter = plane->GetComponent<MeshFilter>()) filter->SetMesh(mesh);
    if (auto* renderer = plane->GetComponent<MeshRenderer>()) renderer->SetMaterial(material);
    // Must match the layer bit Awake gave the cameras, as the masks are not recomputed here.
    plane->SetLayer(gradientLayer);
}

}  // namespace sky
