#pragma once
// A vertical colour gradient behind the camera it sits on. When created it
// makes that camera clear depth only and skip the gradient layer, and adds
// a camera "Gradient Cam" one depth below that sees only the gradient layer,
// where a plane "Gradient Plane" fills its view with the gradient.
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Color.h"
#include "engine/render/Camera.h"

namespace sky {

class GameObject;

class GradientBackground : public MonoBehaviour {
public:
    Color topColor{0.0f, 0.0f, 1.0f, 1.0f};
    Color bottomColor{1.0f, 1.0f, 1.0f, 1.0f};
    int gradientLayer = 7;  // clamped to 0..31 when created
    // Name of the shader the plane is drawn with (it must use vertex colours).
    std::string shader = "Unlit";

    static void Describe(TypeBuilder<GradientBackground>& t);

    // Rebuilds the plane's mesh and material from the colours; call it after
    // changing them.
    void RefreshColors();

    Camera* camera() const { return m_camera.Get(); }
    Camera* gradientCamera() const { return m_gradientCamera.Get(); }
    GameObject* gradientPlane() const { return m_gradientPlane.Get(); }

protected:
    void Awake() override;

private:
    Ref<Camera> m_camera;
    Ref<Camera> m_gradientCamera;
    Ref<GameObject> m_gradientPlane;
};

}  // namespace sky
