#pragma once
// Throws pooled debris pieces from a point (barrels, wooden blocks, cars and
// robots when they break).
//
// First cut: the class and its operation, inert. The world subsystem
// completes it in place (the parts, their pool and the throw).
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Vector3.h"

namespace sky {

class DestroyedPartsThrower : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<DestroyedPartsThrower>& t) { t.Base<MonoBehaviour>(); }

    virtual void ThrowParts(const Vector3&) {}
};

}  // namespace sky
