#pragma once
// Keeps an object's world rotation as it was before its first frame.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Quaternion.h"

namespace sky {

class RotationFixator : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<RotationFixator>& t) { t.Base<MonoBehaviour>(); }

protected:
    void Start() override;
    void Update() override;

private:
    Quaternion initRotation = Quaternion::identity();
};

}  // namespace sky
