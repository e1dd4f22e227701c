/*
 * Forwards static mesh queries to the current world's NavMeshSystem; without a current world they
 * return false after resetting the hit or clearing the path's corners, so a reused output does not
 * show an earlier result.
 */
#include "engine/nav/NavMesh.h"

#include "engine/core/World.h"
#include "engine/nav/NavMeshSystem.h"

namespace sky {

bool NavMesh::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask) {
    World* w = World::Current();
    if (!w) {
        hit = NavMeshHit{};
        return false;
    }
    return w->System<NavMeshSystem>().SamplePosition(source, hit, maxDistance, areaMask);
}

bool NavMesh::CalculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path) {
    World* w = World::Current();
    if (!w) {
        path.ClearCorners();
        return false;
    }
    return w->System<NavMeshSystem>().CalculatePath(from, to, areaMask, path);
}

}  // namespace sky
