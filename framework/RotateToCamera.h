#pragma once
// Billboard: every 0.3 s turns the object to the main camera's orientation
// and, with an anchor, places it `m_anchorDist` in front of the anchor
// towards the camera. The first turn comes 0.3 s after start; a turn is
// skipped while the camera is gone.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/Camera.h"

namespace sky {

class RotateToCamera : public MonoBehaviour {
public:
    static constexpr float TickPeriod = 0.3f;

    Ref<Transform> m_anchorTransform;  // optional
    float m_anchorDist = 0.0f;

    static void Describe(TypeBuilder<RotateToCamera>& t);

protected:
    void Start() override;
    void Update() override;

private:
    void Turn();

    Ref<Transform> m_Transform;
    Ref<Camera> m_MainCamera;
    Ref<Transform> m_MainCameraTransform;
    float tickTime = TickPeriod;
};

}  // namespace sky
