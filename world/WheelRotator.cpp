/*
 * Moves the current speed towards the target by at most one step per frame, then turns the wheel
 * by the result.
 */
#include "world/WheelRotator.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace sky {

void WheelRotator::Describe(TypeBuilder<WheelRotator>& t) {
    t.Base<MonoBehaviour>();
    t.Field("defaultStartRotationSpeed", &WheelRotator::defaultStartRotationSpeed);
    t.Field("targetRotationSpeed", &WheelRotator::targetRotationSpeed);
    t.Field("accelerationRate", &WheelRotator::accelerationRate).AtLeast(0.0f);
}

void WheelRotator::Start() { currentRotationSpeed = defaultStartRotationSpeed; }

void WheelRotator::Update() {
    const float dt = Time::deltaTime();
    const float step = accelerationRate * dt;
    const float gap = targetRotationSpeed - currentRotationSpeed;
    // Lands on the target instead of overshooting: with rate 10 and dt 0.1 the step is 1, so 59.5
    // becomes 60, not 60.5.
    currentRotationSpeed = Mathf::Abs(gap) <= step ? targetRotationSpeed : currentRotationSpeed + (gap > 0 ? step : -step);
    transform().Rotate(Vector3::forward(), currentRotationSpeed * 360.0f / 60.0f * dt, Space::Self);
}

}  // namespace sky
