/*
 * Start captures the local scale and the camera once; LateUpdate derives every new scale from that
 * captured one, so the factor does not build up over frames.
 */
#include "framework/DistanceScaler.h"

#include <cmath>

#include "engine/render/Camera.h"

namespace sky {

void DistanceScaler::Describe(TypeBuilder<DistanceScaler>& t) {
    t.Base<MonoBehaviour>();
    t.Field("sampleDistance", &DistanceScaler::sampleDistance);
}

void DistanceScaler::Start() {
    initScale = transform().localScale();
    Camera* camera = Camera::main();
    cameraTransform = camera ? Ref<Transform>(&camera->transform()) : Ref<Transform>();
}

void DistanceScaler::LateUpdate() {
    const Transform* cam = cameraTransform.Get();
    // Without a main camera at Start, the scale stays untouched.
    if (!cam) return;
    // A zero (or broken) sample distance would give an infinite scale: keep the scale.
    if (!(sampleDistance != 0.0f && std::isfinite(sampleDistance))) return;
    const float distance = Vector3::Distance(transform().position(), cam->position());
    // With sampleDistance 10 and the camera 25 away, the factor is 2.5.
    transform().SetLocalScale(initScale * distance / sampleDistance);
}

}  // namespace sky
