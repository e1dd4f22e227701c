/*
 * Owns one Detour mesh and one query object, and converts between Vector3 and Detour's float
 * triples around them. Add puts a baked tile on a free layer and Remove takes it away, after which
 * the polygon references into it no longer pass IsValid. A path is found in stages: nearest
 * polygon, corridor of polygons, then corner points. When Detour fails, callers get false, 0 or a
 * fallback value.
 */
#include "engine/nav/NavMeshRuntime.h"

#include <cstring>

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <fmt/format.h>

namespace sky {
namespace {

constexpr int kQueryNodes = 2048;
// One tile cell spans the whole world.
constexpr float kWorldHalfSize = 1.0e5f;

void ToDt(const Vector3& v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
Vector3 FromDt(const float* v) { return Vector3(v[0], v[1], v[2]); }

// Whole part of the base-2 logarithm: 64 gives 6, 65 also gives 6, 0 and 1 give 0.
int Log2(unsigned v) {
    int r = 0;
    while (v > 1) {
        v >>= 1;
        ++r;
    }
    return r;
}

}  // namespace

NavMeshRuntime::NavMeshRuntime() : mesh_(dtAllocNavMesh()), query_(dtAllocNavMeshQuery()) {
    // The origin lies half a tile below zero in x and z, so cell 0,0 spans -100000 to 100000. A
    // search box wholly outside that range falls in other cells and finds nothing.
    dtNavMeshParams params{};
    params.orig[0] = -kWorldHalfSize;
    params.orig[1] = 0;
    params.orig[2] = -kWorldHalfSize;
    params.tileWidth = 2 * kWorldHalfSize;
    params.tileHeight = 2 * kWorldHalfSize;
    params.maxTiles = kMaxMeshes;
    // 32-bit references: tile bits + polygon bits leave at least 10 salt bits.
    const int tileBits = Log2(dtNextPow2(kMaxMeshes));
    // With 64 meshes tileBits is 6 and polyBits 16, so a mesh may hold 65536 polygons and 32 - 22
    // = 10 bits remain for the salt, the fewest dtNavMesh::init accepts.
    const int polyBits = 22 - tileBits;
    maxPolygonsPerMesh_ = 1 << polyBits;
    params.maxPolys = maxPolygonsPerMesh_;
    mesh_->init(&params);
    query_->init(mesh_.get(), kQueryNodes);
    layers_.assign(kMaxMeshes, 0);
}

NavMeshRuntime::~NavMeshRuntime() = default;

NavMeshInstance NavMeshRuntime::Add(const NavMeshData& data, std::string& error) {
    const auto& bytes = data.tile();
    if (bytes.size() < sizeof(dtMeshHeader)) {
        error = "navigation mesh data is empty or truncated";
        return {};
    }
    dtMeshHeader header;
    std::memcpy(&header, bytes.data(), sizeof header);
    if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION) {
        error = "navigation mesh data is not a Detour tile of this version";
        return {};
    }
    // A polygon's index is packed into polyBits of its reference; a larger index would run into
    // the tile bits.
    if (header.polyCount > maxPolygonsPerMesh_) {
        error = fmt::format("navigation mesh has {} polygons, over the limit of {}", header.polyCount,
                            maxPolygonsPerMesh_);
        return {};
    }
    // Takes the lowest free layer, because Detour refuses a second tile with the same x, y and
    // layer.
    int layer = -1;
    for (int i = 0; i < kMaxMeshes; ++i)
        if (layers_[i] == 0) {
            layer = i;
            break;
        }
    if (layer < 0) {
        error = fmt::format("more than {} navigation meshes at once", kMaxMeshes);
        return {};
    }
    const int size = static_cast<int>(bytes.size());
    auto* copy = static_cast<unsigned char*>(dtAlloc(bytes.size(), DT_ALLOC_PERM));
    if (!copy) {
        error = "out of memory for the navigation mesh";
        return {};
    }
    std::memcpy(copy, bytes.data(), bytes.size());
    auto* h = reinterpret_cast<dtMeshHeader*>(copy);
    h->x = 0;
    h->y = 0;
    h->layer = layer;
    dtTileRef ref = 0;
    // DT_TILE_FREE_DATA hands the copy to the mesh only on success, so the failure branch has to
    // free it.
    const dtStatus st = mesh_->addTile(copy, size, DT_TILE_FREE_DATA, 0, &ref);
    if (dtStatusFailed(st) || ref == 0) {
        dtFree(copy);
        error = "Detour refused the navigation mesh data";
        return {};
    }
    layers_[layer] = ref;
    ++meshCount_;
    return NavMeshInstance{ref};
}

bool NavMeshRuntime::Remove(NavMeshInstance instance) {
    if (!instance.valid()) return false;
    for (auto& l : layers_) {
        if (l != instance.id) continue;
        // The tile owns its copy of the data and frees it here.
        if (dtStatusFailed(mesh_->removeTile(instance.id, nullptr, nullptr))) return false;
        l = 0;
        --meshCount_;
        return true;
    }
    return false;
}

bool NavMeshRuntime::IsValid(dtPolyRef ref) const { return ref != 0 && mesh_->isValidPolyRef(ref); }

// A polygon passes when its flags share a bit with the low 16 bits of the mask. A mask of -1
// becomes 0xffff, which still refuses a polygon that has no flags.
dtQueryFilter NavMeshRuntime::FilterFor(int areaMask) {
    dtQueryFilter f;
    f.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    f.setExcludeFlags(0);
    return f;
}

bool NavMeshRuntime::FindNearest(const Vector3& pos, const Vector3& halfExtents, const dtQueryFilter& filter,
                                 dtPolyRef& ref, Vector3& nearest) const {
    ref = 0;
    if (meshCount_ == 0) return false;
    float p[3], e[3], n[3];
    ToDt(pos, p);
    ToDt(halfExtents, e);
    const dtStatus st = query_->findNearestPoly(p, e, &filter, &ref, n);
    if (dtStatusFailed(st) || ref == 0) {
        ref = 0;
        return false;
    }
    nearest = FromDt(n);
    return true;
}

bool NavMeshRuntime::CalculatePath(dtPolyRef startRef, const Vector3& start, const Vector3& to,
                                   const dtQueryFilter& filter, NavMeshPath& path) const {
    // Cleared first, so every early return below leaves the path empty and PathInvalid.
    path.ClearCorners();
    dtPolyRef endRef = 0;
    Vector3 end;
    // The target moves to the nearest mesh point in the box, so PathComplete means that point is
    // reached, not necessarily `to` itself.
    if (!IsValid(startRef) || !FindNearest(to, kQueryHalfExtents, filter, endRef, end)) return false;

    dtPolyRef polys[kMaxPathPolygons];
    int count = 0;
    float s[3], e[3];
    ToDt(start, s);
    ToDt(end, e);
    const dtStatus st = query_->findPath(startRef, endRef, s, e, &filter, polys, &count, kMaxPathPolygons);
    if (dtStatusFailed(st) || count == 0) return false;
    // The corridor stops short when the target is cut off or needs more than kMaxPathPolygons
    // polygons. The end then moves to the point of the last polygon closest to the target, so the
    // corners stay inside the corridor.
    bool partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || polys[count - 1] != endRef;
    if (polys[count - 1] != endRef) {
        float closest[3];
        if (dtStatusFailed(query_->closestPointOnPoly(polys[count - 1], e, closest, nullptr))) return false;
        dtVcopy(e, closest);
    }

    float straight[kMaxPathPolygons * 3];
    int corners = 0;
    if (dtStatusFailed(query_->findStraightPath(s, e, polys, count, straight, nullptr, nullptr, &corners,
                                                kMaxPathPolygons)) ||
        corners == 0)
        return false;
    std::vector<Vector3> out;
    out.reserve(static_cast<std::size_t>(corners));
    for (int i = 0; i < corners; ++i) out.push_back(FromDt(straight + i * 3));
    path.Set(std::move(out), partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete);
    return true;
}

float NavMeshRuntime::StraightPathLength(const Vector3& start, const Vector3& end, const dtPolyRef* polys,
                                         int count) const {
    if (count <= 0) return 0;
    float s[3], e[3];
    ToDt(start, s);
    ToDt(end, e);
    float straight[kMaxPathPolygons * 3];
    int corners = 0;
    if (dtStatusFailed(query_->findStraightPath(s, e, polys, count, straight, nullptr, nullptr, &corners,
                                                kMaxPathPolygons)) ||
        corners == 0)
        return Vector3::Distance(start, end);
    // Detour clamps the start onto the first polygon, so the gap to the first corner counts too.
    // Starting at (0,0,0) with corners (0,0,0), (3,0,0), (3,0,4) gives 0 + 3 + 4 = 7.
    float d = Vector3::Distance(start, FromDt(straight));
    for (int i = 1; i < corners; ++i) d += Vector3::Distance(FromDt(straight + (i - 1) * 3), FromDt(straight + i * 3));
    return d;
}

Vector3 NavMeshRuntime::PolygonNormal(dtPolyRef ref) const {
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(mesh_->getTileAndPolyByRef(ref, &tile, &poly))) return Vector3::up();
    // Newell's method over the polygon's corners.
    Vector3 n;
    // The modulo closes the loop from the last corner to the first. Corners (0,0,0), (0,0,1),
    // (1,0,0) give (0,1,0); the reverse order gives (0,-1,0), which the flip below turns up, so
    // winding does not matter.
    for (int i = 0; i < poly->vertCount; ++i) {
        const Vector3 a = FromDt(&tile->verts[poly->verts[i] * 3]);
        const Vector3 b = FromDt(&tile->verts[poly->verts[(i + 1) % poly->vertCount] * 3]);
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    if (n.y < 0) n = -n;
    n = n.normalized();
    return n == Vector3::zero() ? Vector3::up() : n;
}

int NavMeshRuntime::PolygonAreaMask(dtPolyRef ref) const {
    unsigned char area = 0;
    if (dtStatusFailed(mesh_->getPolyArea(ref, &area))) return 0;
    return 1 << area;
}

}  // namespace sky
