#pragma once
// The world's Detour navigation mesh: every baked mesh of the world is one
// tile of it (all at tile cell 0,0, each on its own layer), so one crowd and
// one query object serve meshes that come and go with their scenes.
// Internal to engine/nav.
#include <memory>
#include <string>
#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/math/Vector3.h"
#include "engine/nav/NavHandles.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshPath.h"

namespace sky {

class NavMeshRuntime {
public:
    static constexpr int kMaxMeshes = 64;
    static constexpr int kMaxPathPolygons = 256;
    // Half size of the box searched for the mesh point nearest an agent's
    // position, a destination or a path end.
    static constexpr Vector3 kQueryHalfExtents{2.0f, 2.0f, 2.0f};

    NavMeshRuntime();
    ~NavMeshRuntime();
    NavMeshRuntime(const NavMeshRuntime&) = delete;
    NavMeshRuntime& operator=(const NavMeshRuntime&) = delete;

    // Adds a copy of the baked tile; an invalid instance and `error` on failure.
    NavMeshInstance Add(const NavMeshData& data, std::string& error);
    // False for an instance already removed.
    bool Remove(NavMeshInstance instance);
    int meshCount() const { return meshCount_; }

    dtNavMesh& mesh() { return *mesh_; }
    const dtNavMeshQuery& query() const { return *query_; }
    bool IsValid(dtPolyRef ref) const;

    static dtQueryFilter FilterFor(int areaMask);
    // Nearest polygon within the box; Detour can report success with no
    // polygon, which counts as a miss here.
    bool FindNearest(const Vector3& pos, const Vector3& halfExtents, const dtQueryFilter& filter, dtPolyRef& ref,
                     Vector3& nearest) const;
    // Path from a polygon and a point on it to the mesh point nearest `to`.
    bool CalculatePath(dtPolyRef startRef, const Vector3& start, const Vector3& to, const dtQueryFilter& filter,
                       NavMeshPath& path) const;
    // Corner-to-corner length of the straight path along `polys`.
    float StraightPathLength(const Vector3& start, const Vector3& end, const dtPolyRef* polys, int count) const;
    Vector3 PolygonNormal(dtPolyRef ref) const;
    int PolygonAreaMask(dtPolyRef ref) const;

private:
    struct MeshFree { void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); } };
    struct QueryFree { void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); } };

    std::unique_ptr<dtNavMesh, MeshFree> mesh_;
    std::unique_ptr<dtNavMeshQuery, QueryFree> query_;
    std::vector<dtTileRef> layers_;  // tile of each layer, 0 when free
    int meshCount_ = 0;
    int maxPolygonsPerMesh_ = 0;
};

}  // namespace sky
