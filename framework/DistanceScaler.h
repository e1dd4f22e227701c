#pragma once
// Scales an object with its distance to the main camera: at
// `sampleDistance` it has the local scale it started with, twice as far
// twice that scale. Runs after each frame's updates.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Vector3.h"

namespace sky {

class DistanceScaler : public MonoBehaviour {
public:
    float sampleDistance = 10.0f;

    static void Describe(TypeBuilder<DistanceScaler>& t);

protected:
    // Remembers the local scale and the main camera's transform.
    void Start() override;
    void LateUpdate() override;

private:
    Vector3 initScale = Vector3::one();
    Ref<Transform> cameraTransform;
};

}  // namespace sky
