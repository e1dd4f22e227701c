// Collider geometry for the bake (the walkable rule is in NavMeshSurface.h).
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"

namespace sky {

// Turns each collider that passes the filters into world-space triangles and appends them to
// `out`, tagged walkable or blocking. The two scratch vectors are cleared and reused for each
// collider, so they hold one shape at a time.
void NavMeshSurface::CollectGeometry(NavMeshGeometry& out) const {
    std::vector<Collider*> colliders;
    gameObject().GetComponentsInChildren(colliders, false);
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    for (const Collider* c : colliders) {
        if (!c->enabled() || c->isTrigger() || c->attachedRigidbody() || dynamic_cast<const CharacterController*>(c))
            continue;
        bool walkable = true, agent = false;
        // The surface's own object is checked before the loop stops, so an obstacle or agent on it
        // affects every collider below; objects above it are ignored. A disabled agent still
        // excludes.
        for (const GameObject* g = &c->gameObject(); g; g = g->parent()) {
            if (const NavMeshObstacle* o = g->GetComponent<NavMeshObstacle>(); o && o->enabled()) walkable = false;
            if (g->GetComponent<NavMeshAgent>()) agent = true;
            if (g == &gameObject()) break;
        }
        if (agent) continue;
        const ColliderShape shape = c->GetWorldShape();
        vertices.clear();
        indices.clear();
        shape.AppendTriangles(vertices, indices);
        // The shape is already in world space, hence the identity matrix.
        if (shape.type == ColliderShape::Type::Mesh) out.AddMesh(Matrix4x4::identity(), vertices, indices, walkable);
        else out.AddSolid(vertices, indices, walkable);
    }
}

}  // namespace sky
