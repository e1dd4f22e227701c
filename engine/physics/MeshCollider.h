#pragma once
// Triangle mesh collider for static geometry: vertices in the object's local
// space and three indices per triangle. It collides as a static (or, moved
// by code, kinematic) surface; on a non-kinematic Rigidbody it is left out
// of the simulation with an error. A mesh with an index out of range or a
// count not divisible by three is refused with an error and collides with nothing.
#include <vector>

#include "engine/core/MathCodecs.h"
#include "engine/physics/Collider.h"

namespace sky {

class MeshCollider : public Collider {
public:
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
    // Empty text when the mesh is usable, else what is wrong with it.
    std::string Validate() const;

    static void Describe(TypeBuilder<MeshCollider>& t);

protected:
    ColliderShape LocalShape(const Vector3& scale) const override;

private:
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
};

}  // namespace sky
