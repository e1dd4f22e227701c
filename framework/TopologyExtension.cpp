/*
 * Both tests bring the world point into local space and compare its distance from the centre with
 * a limit on each axis, so the volume turns and scales with its transform.
 */
#include "framework/TopologyExtension.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "framework/IBox.h"
#include "framework/ISphere.h"

namespace sky {

bool TopologyExtension::ContainsWorldPoint(const ISphere& sphere, const Transform& transform, const Vector3& point) {
    const Vector3 local = transform.InverseTransformPoint(point);
    const Vector3 c = sphere.Center();
    // The absolute value lets a negative radius act like its positive twin. The strict comparison
    // leaves points on the surface outside, so a zero radius contains nothing.
    const float r = std::fabs(sphere.Radius());
    return std::fabs(local.x - c.x) < r && std::fabs(local.y - c.y) < r && std::fabs(local.z - c.z) < r;
}

bool TopologyExtension::ContainsWorldPoint(const IBox& box, const Transform& transform, const Vector3& point) {
    const Vector3 local = transform.InverseTransformPoint(point);
    const Vector3 c = box.Center();
    const Vector3 s = box.Size();
    return std::fabs(local.x - c.x) < std::fabs(s.x) && std::fabs(local.y - c.y) < std::fabs(s.y) &&
           std::fabs(local.z - c.z) < std::fabs(s.z);
}

}  // namespace sky
