#pragma once
// A volume that answers whether a world point lies inside it.
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace sky {

class ITopology {
public:
    virtual ~ITopology() = default;
    virtual Matrix4x4 LocalToWorldMatrix() const = 0;
    virtual bool ContainsWorldPoint(const Vector3& value) const = 0;
};

}  // namespace sky
