#pragma once
// Constant rotation: each frame, while enabled, turns by the Euler angles
// rotationDirection x rotationSpeed x frame delta (degrees), about its own
// axes with localSpace, else about the world axes.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Vector3.h"

namespace sky {

class Rotator : public MonoBehaviour {
public:
    Vector3 rotationDirection;
    float rotationSpeed = 0.0f;
    bool localSpace = true;

    static void Describe(TypeBuilder<Rotator>& t);

    bool isRotating() const { return isPermissionToRotate; }

protected:
    void OnEnable() override { isPermissionToRotate = true; }
    void OnDisable() override { isPermissionToRotate = false; }
    void Update() override;

private:
    bool isPermissionToRotate = false;
};

}  // namespace sky
