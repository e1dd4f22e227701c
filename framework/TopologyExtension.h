#pragma once
// Containment tests shared by the volume components. The point is taken
// into the transform's local space (position, rotation and scale).
#include "engine/math/Vector3.h"

namespace sky {

class IBox;
class ISphere;
class Transform;

class TopologyExtension final {
public:
    TopologyExtension() = delete;
    // Within |Radius| of Center on each axis separately (a cube of edge 2r).
    static bool ContainsWorldPoint(const ISphere& sphere, const Transform& transform, const Vector3& point);
    // Within |Size| (the full size, not half of it) of Center on each axis.
    static bool ContainsWorldPoint(const IBox& box, const Transform& transform, const Vector3& point);
};

}  // namespace sky
