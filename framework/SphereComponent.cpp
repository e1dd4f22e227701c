/*
 * Describes a sphere by its centre and radius and leaves the containment test to
 * TopologyExtension, passing itself as the shape along with its transform.
 */
#include "framework/SphereComponent.h"

#include "engine/core/MathCodecs.h"
#include "engine/core/Transform.h"
#include "framework/TopologyExtension.h"

namespace sky {

void SphereComponent::Describe(TypeBuilder<SphereComponent>& t) {
    t.Base<MonoBehaviour>();
    t.Field("center", &SphereComponent::center);
    t.Field("radius", &SphereComponent::radius);
}

Matrix4x4 SphereComponent::LocalToWorldMatrix() const { return transform().localToWorldMatrix(); }

bool SphereComponent::ContainsWorldPoint(const Vector3& value) const {
    // The point is passed on in world space; no local conversion happens here.
    return TopologyExtension::ContainsWorldPoint(*this, transform(), value);
}

}  // namespace sky
