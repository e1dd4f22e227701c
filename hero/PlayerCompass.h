#pragma once
// A decorative marker that spins about the world's up axis and pulses
// between minScale and maxScale.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Vector3.h"

namespace sky {

class PlayerCompass : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<PlayerCompass>& t);

    bool worldFixation = true;
    float minScale = 0.9f;
    float maxScale = 1.1f;
    float scaleAnimSpeed = 1.0f;
    float rotationSpeed = 90.0f;  // degrees per second

protected:
    void Awake() override;
    void Update() override;

    Vector3 initRotation;  // Euler degrees
    Vector3 initScale = Vector3::one();
    float currentRotationY = 0.0f;
};

}  // namespace sky
