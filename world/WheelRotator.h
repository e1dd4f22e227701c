#pragma once
// Turns its transform about its own forward axis at a speed (revolutions per
// minute) that eases towards a target at a rate (revolutions per minute per
// second).
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class WheelRotator : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<WheelRotator>& t);

    float defaultStartRotationSpeed = 0.0f;
    float targetRotationSpeed = 0.0f;
    float accelerationRate = 0.0f;
    float currentRotationSpeed = 0.0f;

    void SetTargetRotationSpeed(float value) { targetRotationSpeed = value; }
    void SetAccelerationRate(float value) { accelerationRate = value; }
    float GetCurrentRotation() const { return currentRotationSpeed; }

protected:
    void Start() override;
    void Update() override;
};

}  // namespace sky
