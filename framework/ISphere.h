#pragma once
#include "framework/ITopology.h"

namespace sky {

// A sphere volume: centre and radius.
class ISphere : public virtual ITopology {
public:
    virtual Vector3 Center() const = 0;
    virtual float Radius() const = 0;
};

}  // namespace sky
