#pragma once
// NavMeshSurface: bakes the navigation mesh of the objects under it (its own
// object included) and adds it to the world's navigation mesh while enabled.
//
// Walkable rule: every enabled, non-trigger, static collider (no Rigidbody on
// its object or above) on an active object under the surface is baked, except
// character controllers and colliders of objects that carry a NavMeshAgent
// (on its object or an ancestor up to the surface). Boxes, spheres and capsules are
// baked as solids triangulated by the physics module, mesh colliders as
// their authored triangles. Faces that look up no steeper than agentMaxSlope
// are walkable, unless the collider's object or one of its ancestors up to
// the surface has an enabled NavMeshObstacle: then the collider only blocks.
//
// Baked when first enabled without a mesh (see NavMeshSystem) or by
// BuildNavMesh(); changed geometry or settings need a new BuildNavMesh().
// Disabling removes the mesh from the world and enabling adds it back;
// destroying the surface (e.g. unloading its scene) frees it, and agents
// standing on it go off the mesh.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/TypeBuilder.h"
#include "engine/nav/NavHandles.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshGeometry.h"

namespace sky {

class NavMeshSurface : public Behaviour {
public:
    NavMeshBuildSettings settings() const;
    void SetSettings(const NavMeshBuildSettings& s);

    // Collects, bakes and (when enabled) adds the mesh now. On failure the
    // error is logged and kept in lastError(), and the previous mesh stays.
    bool BuildNavMesh();
    // World-space triangles of the colliders under the surface.
    void CollectGeometry(NavMeshGeometry& out) const;

    bool hasNavMesh() const { return !data_.empty(); }
    const NavMeshData& navMeshData() const { return data_; }
    // In the world's navigation mesh now.
    bool isAdded() const { return instance_.valid(); }
    const std::string& lastError() const { return lastError_; }

    static void Describe(TypeBuilder<NavMeshSurface>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    float agentRadius_ = NavMeshBuildSettings{}.agentRadius;
    float agentHeight_ = NavMeshBuildSettings{}.agentHeight;
    float agentMaxClimb_ = NavMeshBuildSettings{}.agentMaxClimb;
    float agentMaxSlope_ = NavMeshBuildSettings{}.agentMaxSlope;
    float cellSize_ = NavMeshBuildSettings{}.cellSize;
    float cellHeight_ = NavMeshBuildSettings{}.cellHeight;

    NavMeshData data_;
    NavMeshInstance instance_;
    std::string lastError_;
};

}  // namespace sky
