#include "engine/nav/NavMeshBaker.h"

#include <cmath>
#include <algorithm>
#include <limits>
#include <memory>

#include <DetourNavMeshBuilder.h>
#include <DetourAlloc.h>
#include <Recast.h>
#include <fmt/format.h>

namespace sky {
namespace {

// Keeps the first error Recast reports.
class BakeContext : public rcContext {
public:
    BakeContext() : rcContext(true) { enableTimer(false); }
    std::string firstError;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR && firstError.empty()) firstError.assign(msg, static_cast<std::size_t>(len));
    }
};

struct HeightfieldFree { void operator()(rcHeightfield* p) const { rcFreeHeightField(p); } };
struct CompactFree { void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); } };
struct ContourFree { void operator()(rcContourSet* p) const { rcFreeContourSet(p); } };
struct PolyMeshFree { void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); } };
struct DetailFree { void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); } };
struct DetourFree { void operator()(unsigned char* p) const { dtFree(p); } };

// Detour's polygon ids: 0 is the one walkable area, with flag bit 0.
constexpr unsigned char kWalkableArea = 0;
constexpr unsigned short kWalkableFlags = 1;

bool Fail(std::string& error, const BakeContext& ctx, const char* step) {
    error = ctx.firstError.empty() ? fmt::format("{} failed (out of memory?)", step)
                                   : fmt::format("{} failed: {}", step, ctx.firstError);
    return false;
}

// Fills every solid's columns from its lowest to its highest surface span, so
// that the floor inside a box is covered. Each solid is rasterised alone
// into a scratch heightfield over its footprint, aligned to the main grid;
// the filled span keeps the walkable top face where the tops meet.
bool FillSolids(BakeContext& ctx, const NavMeshGeometry& g, const rcConfig& cfg, rcHeightfield& hf) {
    const float* verts = g.vertices().data();
    const int* tris = g.indices().data();
    std::vector<unsigned char> nullAreas;
    for (const NavMeshGeometry::Range& r : g.solids()) {
        float lo[3], hi[3];
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::numeric_limits<float>::max();
            hi[k] = std::numeric_limits<float>::lowest();
        }
        for (int i = r.first * 3; i < (r.first + r.count) * 3; ++i)
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], verts[tris[i] * 3 + k]);
                hi[k] = std::max(hi[k], verts[tris[i] * 3 + k]);
            }
        const int x0 = std::clamp(static_cast<int>(std::floor((lo[0] - cfg.bmin[0]) / cfg.cs)), 0, cfg.width - 1);
        const int x1 = std::clamp(static_cast<int>(std::floor((hi[0] - cfg.bmin[0]) / cfg.cs)), 0, cfg.width - 1);
        const int z0 = std::clamp(static_cast<int>(std::floor((lo[2] - cfg.bmin[2]) / cfg.cs)), 0, cfg.height - 1);
        const int z1 = std::clamp(static_cast<int>(std::floor((hi[2] - cfg.bmin[2]) / cfg.cs)), 0, cfg.height - 1);
        const int w = x1 - x0 + 1, h = z1 - z0 + 1;
        const float bmin[3] = {cfg.bmin[0] + x0 * cfg.cs, cfg.bmin[1], cfg.bmin[2] + z0 * cfg.cs};
        const float bmax[3] = {bmin[0] + w * cfg.cs, cfg.bmax[1], bmin[2] + h * cfg.cs};
        std::unique_ptr<rcHeightfield, HeightfieldFree> scratch(rcAllocHeightfield());
        if (!scratch || !rcCreateHeightfield(&ctx, *scratch, w, h, bmin, bmax, cfg.cs, cfg.ch)) return false;
        nullAreas.assign(static_cast<std::size_t>(r.count), RC_NULL_AREA);
        if (!rcRasterizeTriangles(&ctx, verts, g.vertexCount(), tris + r.first * 3, nullAreas.data(), r.count,
                                  *scratch, 0))
            return false;
        for (int z = 0; z < h; ++z)
            for (int x = 0; x < w; ++x) {
                const rcSpan* s = scratch->spans[x + z * w];
                if (!s) continue;
                const unsigned short smin = static_cast<unsigned short>(s->smin);
                unsigned short smax = static_cast<unsigned short>(s->smax);
                for (; s; s = s->next) smax = std::max(smax, static_cast<unsigned short>(s->smax));
                if (!rcAddSpan(&ctx, hf, x0 + x, z0 + z, smin, smax, RC_NULL_AREA, cfg.walkableClimb)) return false;
            }
    }
    return true;
}

}  // namespace

bool NavMeshBaker::Bake(const NavMeshGeometry& geometry, const NavMeshBuildSettings& s, NavMeshData& out,
                        std::string& error) {
    out = NavMeshData();
    error.clear();
    if (std::string bad = s.Validate(); !bad.empty()) {
        error = "bad bake settings: " + bad;
        return false;
    }
    if (geometry.empty()) {
        error = "no geometry to bake";
        return false;
    }

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = 6.0f * cfg.cs;
    cfg.detailSampleMaxError = cfg.ch;
    // Span heights and clearances are stored in 8 bits of cells.
    if (cfg.walkableHeight > 255 || cfg.walkableClimb > 255) {
        error = fmt::format("agentHeight {} or agentMaxClimb {} is over 255 cells of cellHeight {}", s.agentHeight,
                            s.agentMaxClimb, s.cellHeight);
        return false;
    }

    const Bounds b = geometry.bounds();
    const Vector3 lo = b.min(), hi = b.max();
    // Room above the highest face for the agent to stand on it.
    const float top = hi.y + s.agentHeight;
    cfg.bmin[0] = lo.x; cfg.bmin[1] = lo.y; cfg.bmin[2] = lo.z;
    cfg.bmax[0] = hi.x; cfg.bmax[1] = top;  cfg.bmax[2] = hi.z;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    const long long cells = static_cast<long long>(cfg.width) * cfg.height;
    if (cfg.width > kMaxGridSide || cfg.height > kMaxGridSide || cells > kMaxGridCells) {
        error = fmt::format("area {:.1f} x {:.1f} m at cellSize {} makes a {} x {} grid, over the limit; "
                            "use a larger cellSize", hi.x - lo.x, hi.z - lo.z, s.cellSize, cfg.width, cfg.height);
        return false;
    }
    if ((top - lo.y) / cfg.ch >= RC_SPAN_MAX_HEIGHT) {
        error = fmt::format("height range {:.1f} m is too tall for cellHeight {}", top - lo.y, s.cellHeight);
        return false;
    }
    if (cfg.width < 1 || cfg.height < 1) {
        error = "geometry has no horizontal extent";
        return false;
    }

    // Walkable triangles: flagged so and facing up within the slope.
    const int nt = geometry.triangleCount();
    const float* verts = geometry.vertices().data();
    const int* tris = geometry.indices().data();
    std::vector<unsigned char> areas(static_cast<std::size_t>(nt), RC_NULL_AREA);
    const float minUp = std::cos(s.agentMaxSlope * 3.14159265f / 180.0f);
    for (int i = 0; i < nt; ++i) {
        if (!geometry.walkable()[i]) continue;
        const float* a = verts + tris[i * 3] * 3;
        const float* p = verts + tris[i * 3 + 1] * 3;
        const float* c = verts + tris[i * 3 + 2] * 3;
        const Vector3 n = Vector3::Cross(Vector3(p[0] - a[0], p[1] - a[1], p[2] - a[2]),
                                         Vector3(c[0] - a[0], c[1] - a[1], c[2] - a[2]));
        const float len = n.magnitude();
        if (len > 0 && n.y / len > minUp) areas[i] = RC_WALKABLE_AREA;
    }

    BakeContext ctx;
    std::unique_ptr<rcHeightfield, HeightfieldFree> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return Fail(error, ctx, "heightfield");
    if (!rcRasterizeTriangles(&ctx, verts, geometry.vertexCount(), tris, areas.data(), nt, *solid, cfg.walkableClimb))
        return Fail(error, ctx, "rasterisation");
    if (!FillSolids(ctx, geometry, cfg, *solid)) return Fail(error, ctx, "solid fill");
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactFree> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return Fail(error, ctx, "compact heightfield");
    solid.reset();
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return Fail(error, ctx, "erosion");
    if (!rcBuildDistanceField(&ctx, *chf)) return Fail(error, ctx, "distance field");
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return Fail(error, ctx, "regions");

    std::unique_ptr<rcContourSet, ContourFree> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return Fail(error, ctx, "contours");
    std::unique_ptr<rcPolyMesh, PolyMeshFree> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return Fail(error, ctx, "polygon mesh");
    std::unique_ptr<rcPolyMeshDetail, DetailFree> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return Fail(error, ctx, "detail mesh");

    if (pmesh->npolys == 0) {
        error = "nothing walkable: no upward face within the slope and clearance limits";
        return false;
    }
    if (pmesh->nverts >= 0xffff) {
        error = fmt::format("{} vertices are too many for one navigation mesh; use a larger cellSize", pmesh->nverts);
        return false;
    }
    std::vector<unsigned short> flags(static_cast<std::size_t>(pmesh->npolys), 0);
    for (int i = 0; i < pmesh->npolys; ++i) {
        if (pmesh->areas[i] == RC_WALKABLE_AREA) {
            pmesh->areas[i] = kWalkableArea;
            flags[i] = kWalkableFlags;
        }
    }

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = flags.data();
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    for (int i = 0; i < 3; ++i) {
        params.bmin[i] = pmesh->bmin[i];
        params.bmax[i] = pmesh->bmax[i];
    }
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* raw = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &raw, &size)) {
        error = "Detour refused the polygon mesh";
        return false;
    }
    std::unique_ptr<unsigned char, DetourFree> owned(raw);
    Bounds meshBounds;
    meshBounds.SetMinMax(Vector3(pmesh->bmin[0], pmesh->bmin[1], pmesh->bmin[2]),
                         Vector3(pmesh->bmax[0], pmesh->bmax[1], pmesh->bmax[2]));
    out = NavMeshData(std::vector<std::uint8_t>(raw, raw + size), meshBounds, pmesh->npolys);
    return true;
}

}  // namespace sky
