/*
 * Turns the object on each Update by a step scaled with the frame time, while the flag switched by
 * OnEnable and OnDisable allows it.
 */
#include "framework/Rotator.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace sky {

void Rotator::Describe(TypeBuilder<Rotator>& t) {
    t.Base<MonoBehaviour>();
    t.Field("rotationDirection", &Rotator::rotationDirection);
    t.Field("rotationSpeed", &Rotator::rotationSpeed);
    t.Field("localSpace", &Rotator::localSpace);
}

void Rotator::Update() {
    if (!isPermissionToRotate) return;
    // Direction (0, 1, 0) at speed 90 turns 1.8 degrees in a 0.02 s frame.
    transform().Rotate(rotationDirection * (rotationSpeed * Time::deltaTime()), localSpace ? Space::Self : Space::World);
}

}  // namespace sky
