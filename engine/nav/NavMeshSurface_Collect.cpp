// Collider geometry for the bake (the walkable rule is in NavMeshSurface.h).
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Collider.h"

namespace sky {

void NavMeshSurface::CollectGeometry(NavMeshGeometry& out) const {
    std::vector<Collider*> colliders;
    gameObject().GetComponentsInChildren(colliders, false);
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    for (const Collider* c : colliders) {
        if (!c->enabled() || c->isTrigger()) continue;
        bool walkable = true;
        for (const GameObject* g = &c->gameObject(); g; g = g->parent()) {
            const NavMeshObstacle* o = g->GetComponent<NavMeshObstacle>();
            if (o && o->enabled()) {
                walkable = false;
                break;
            }
            if (g == &gameObject()) break;
        }
        vertices.clear();
        indices.clear();
        c->GetWorldTriangles(vertices, indices);
        out.AddMesh(Matrix4x4::identity(), vertices, indices, walkable);
    }
}

}  // namespace sky
