/*
 * Tests points against a sphere with its top and bottom cut off: a height check in local space
 * comes first, then the shared TopologyExtension test. Intersection with another sphere ignores
 * the cut caps.
 */
#include "framework/SphereCapComponent.h"

#include <cmath>

#include "engine/core/MathCodecs.h"
#include "engine/core/Transform.h"
#include "framework/TopologyExtension.h"

namespace sky {

void SphereCapComponent::Describe(TypeBuilder<SphereCapComponent>& t) {
    t.Base<MonoBehaviour>();
    t.Field("center", &SphereCapComponent::center);
    t.Field("radius", &SphereCapComponent::radius);
    t.Field("ignoreUpDownCapHeight", &SphereCapComponent::ignoreUpDownCapHeight);
}

Matrix4x4 SphereCapComponent::LocalToWorldMatrix() const { return transform().localToWorldMatrix(); }

bool SphereCapComponent::ContainsWorldPoint(const Vector3& value) const {
    const Vector3 local = transform().InverseTransformPoint(value);
    // With radius 5 and cap height 2, points more than 3 above or below the centre are rejected. A
    // cap height above the radius makes the limit negative, so nothing is inside.
    if (std::fabs(local.y - center.y) > radius - ignoreUpDownCapHeight) return false;
    return TopologyExtension::ContainsWorldPoint(*this, transform(), value);
}

bool SphereCapComponent::IsIntersection(const ISphere& sphere) const {
    return Vector3::Distance(transform().position(), sphere.Center()) < radius + sphere.Radius();
}

}  // namespace sky
