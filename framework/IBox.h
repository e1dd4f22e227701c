#pragma once
#include "engine/math/Quaternion.h"
#include "framework/ITopology.h"

namespace sky {

// A box volume: full edge lengths, rotation and centre.
class IBox : public virtual ITopology {
public:
    virtual Vector3 Size() const = 0;
    virtual Quaternion Rotation() const = 0;
    virtual Vector3 Center() const = 0;
};

}  // namespace sky
