/*
 * Turns triangle geometry into a single Detour tile by running Recast's stages in sequence. Bake
 * checks the settings, sizes the grid and refuses input over the limits. It then rasterises the
 * triangles into a heightfield, fills the solids through FillSolid, filters and erodes the
 * walkable cells, groups them into regions and traces those into polygons. Each stage reads what
 * the one before produced, so the order is fixed. The stages share one BakeContext, whose first
 * error Fail puts into the caller's message. Library buffers sit in smart pointers, so an early
 * return frees them.
 */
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
    // Logging must stay on, or Recast would not call doLog; timers are not used here, so they are
    // turned off.
    BakeContext() : rcContext(true) { enableTimer(false); }
    std::string firstError;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        // Later errors are ignored, since they tend to follow from the first. The text is copied
        // by its given length because msg belongs to Recast.
        if (category == RC_LOG_ERROR && firstError.empty()) firstError.assign(msg, static_cast<std::size_t>(len));
    }
};

// These deleters pair each Recast or Detour object with its library's own free function; plain
// delete would not match the allocator they come from.
struct HeightfieldFree { void operator()(rcHeightfield* p) const { rcFreeHeightField(p); } };
struct CompactFree { void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); } };
struct ContourFree { void operator()(rcContourSet* p) const { rcFreeContourSet(p); } };
struct PolyMeshFree { void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); } };
struct DetailFree { void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); } };
struct DetourFree { void operator()(unsigned char* p) const { dtFree(p); } };

// Detour's polygon ids: 0 is the one walkable area, with flag bit 0.
constexpr unsigned char kWalkableArea = 0;
// A polygon needs at least one flag bit set, because Detour's default query filter rejects
// polygons whose flags are 0.
constexpr unsigned short kWalkableFlags = 1;

// Returns false in every case, so a stage can end with "return Fail(...)". Without a logged error
// the likely cause is an allocation that returned null, hence the guess in the message.
bool Fail(std::string& error, const BakeContext& ctx, const char* step) {
    error = ctx.firstError.empty() ? fmt::format("{} failed (out of memory?)", step)
                                   : fmt::format("{} failed: {}", step, ctx.firstError);
    return false;
}

// Solids are filled from their underside to their top in every column whose
// centre lies under them, so that the floor inside a building is covered;
// their downward faces are then not rasterised at all. The fill keeps the
// walkable top face where the tops meet.
struct Solid {
    int first;
    int count;
    float lo[3];
    float hi[3];
};

// Computes the bounding box of each solid from its triangle range, so that FillSolid visits just
// the columns the solid can cover. Ranges are recorded with at least one triangle, so the extreme
// start values are replaced.
std::vector<Solid> FindSolids(const NavMeshGeometry& g) {
    const float* verts = g.vertices().data();
    const int* tris = g.indices().data();
    std::vector<Solid> out;
    for (const NavMeshGeometry::Range& r : g.solids()) {
        Solid t{r.first, r.count, {}, {}};
        for (int k = 0; k < 3; ++k) {
            t.lo[k] = std::numeric_limits<float>::max();
            t.hi[k] = std::numeric_limits<float>::lowest();
        }
        for (int i = r.first * 3; i < (r.first + r.count) * 3; ++i)
            for (int k = 0; k < 3; ++k) {
                t.lo[k] = std::min(t.lo[k], verts[tris[i] * 3 + k]);
                t.hi[k] = std::max(t.hi[k], verts[tris[i] * 3 + k]);
            }
        out.push_back(t);
    }
    return out;
}

// Projects the solid's faces onto the ground plan, notes the lowest and highest face height at
// each column centre, then adds one span between them. One span per column is enough because
// solids are convex. low and high are scratch buffers owned by the caller, reused from solid to
// solid.
bool FillSolid(rcContext& ctx, const NavMeshGeometry& g, const Solid& t, const rcConfig& cfg, rcHeightfield& hf,
               std::vector<float>& low, std::vector<float>& high) {
    const float* verts = g.vertices().data();
    const int* tris = g.indices().data();
    // The clamp matters at the far edge: with a 10 m extent and 0.25 m cells the width is 40, and
    // a solid ending at 10 m gives floor(40) = 40, which is pulled back to the last column, 39.
    const int x0 = std::clamp(static_cast<int>(std::floor((t.lo[0] - cfg.bmin[0]) / cfg.cs)), 0, cfg.width - 1);
    const int x1 = std::clamp(static_cast<int>(std::floor((t.hi[0] - cfg.bmin[0]) / cfg.cs)), 0, cfg.width - 1);
    const int z0 = std::clamp(static_cast<int>(std::floor((t.lo[2] - cfg.bmin[2]) / cfg.cs)), 0, cfg.height - 1);
    const int z1 = std::clamp(static_cast<int>(std::floor((t.hi[2] - cfg.bmin[2]) / cfg.cs)), 0, cfg.height - 1);
    const int w = x1 - x0 + 1, h = z1 - z0 + 1;
    // Starting with low above high marks a column as untouched; the span loop below relies on this
    // to skip columns without a face over their centre.
    low.assign(static_cast<std::size_t>(w * h), std::numeric_limits<float>::max());
    high.assign(static_cast<std::size_t>(w * h), std::numeric_limits<float>::lowest());
    // Heights of the faces over each column centre (faces seen edge-on add nothing).
    for (int tri = t.first; tri < t.first + t.count; ++tri) {
        const float* a = verts + tris[tri * 3] * 3;
        const float* b = verts + tris[tri * 3 + 1] * 3;
        const float* c = verts + tris[tri * 3 + 2] * 3;
        // Twice the signed area of the triangle seen from above. Dividing by the signed value
        // keeps the weights positive inside for either winding; near-vertical faces give about 0
        // and are skipped before that division.
        const float area = (b[0] - a[0]) * (c[2] - a[2]) - (c[0] - a[0]) * (b[2] - a[2]);
        if (std::fabs(area) < 1e-9f) continue;
        const float minX = std::min({a[0], b[0], c[0]}), maxX = std::max({a[0], b[0], c[0]});
        const float minZ = std::min({a[2], b[2], c[2]}), maxZ = std::max({a[2], b[2], c[2]});
        // Limits the loop to columns whose centre lies within the triangle's extent. With 0.25 m
        // cells and a triangle from 0.3 to 0.9 m, ceil(1.2 - 0.5) = 1 and floor(3.6 - 0.5) = 3,
        // giving the centres 0.375, 0.625 and 0.875.
        const int cx0 = std::max(x0, static_cast<int>(std::ceil((minX - cfg.bmin[0]) / cfg.cs - 0.5f)));
        const int cx1 = std::min(x1, static_cast<int>(std::floor((maxX - cfg.bmin[0]) / cfg.cs - 0.5f)));
        const int cz0 = std::max(z0, static_cast<int>(std::ceil((minZ - cfg.bmin[2]) / cfg.cs - 0.5f)));
        const int cz1 = std::min(z1, static_cast<int>(std::floor((maxZ - cfg.bmin[2]) / cfg.cs - 0.5f)));
        for (int z = cz0; z <= cz1; ++z) {
            const float pz = cfg.bmin[2] + (z + 0.5f) * cfg.cs;
            for (int x = cx0; x <= cx1; ++x) {
                const float px = cfg.bmin[0] + (x + 0.5f) * cfg.cs;
                // Barycentric weights of the centre in the triangle's ground plan.
                const float wb = ((px - a[0]) * (c[2] - a[2]) - (c[0] - a[0]) * (pz - a[2])) / area;
                const float wc = ((b[0] - a[0]) * (pz - a[2]) - (px - a[0]) * (b[2] - a[2])) / area;
                const float wa = 1.0f - wb - wc;
                // The small tolerance keeps a centre on an edge shared by two triangles from being
                // missed by both through rounding.
                if (wa < -1e-5f || wb < -1e-5f || wc < -1e-5f) continue;
                const float y = wa * a[1] + wb * b[1] + wc * c[1];
                const int i = (x - x0) + (z - z0) * w;
                low[i] = std::min(low[i], y);
                high[i] = std::max(high[i], y);
            }
        }
    }
    for (int z = 0; z < h; ++z)
        for (int x = 0; x < w; ++x) {
            const int i = x + z * w;
            if (low[i] > high[i]) continue;
            // Rounds outward to whole cells and makes the span at least one cell high. With 0.1 m
            // cells, heights 0 to 0.25 become cells 0 to 3, and a flat solid at 0 becomes 0 to 1.
            // Bake's height limit keeps smin below RC_SPAN_MAX_HEIGHT, so the clamp's lower bound
            // does not pass its upper one.
            const int smin = std::clamp(static_cast<int>(std::floor((low[i] - cfg.bmin[1]) / cfg.ch)), 0, RC_SPAN_MAX_HEIGHT);
            const int smax = std::clamp(static_cast<int>(std::ceil((high[i] - cfg.bmin[1]) / cfg.ch)), smin + 1,
                                        RC_SPAN_MAX_HEIGHT);
            // The fill itself is unwalkable. When it merges with a rasterised span whose top is
            // within walkableClimb, Recast keeps the higher area value, so a walkable roof stays
            // walkable.
            if (!rcAddSpan(&ctx, hf, x0 + x, z0 + z, static_cast<unsigned short>(smin),
                           static_cast<unsigned short>(smax), RC_NULL_AREA, cfg.walkableClimb))
                return false;
        }
    return true;
}

}  // namespace

bool NavMeshBaker::Bake(const NavMeshGeometry& geometry, const NavMeshBuildSettings& s, NavMeshData& out,
                        std::string& error) {
    // Clearing the outputs first means a failed bake leaves empty data instead of the result of an
    // earlier call.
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
    // Rounding goes against the agent: height and radius up, climb down, so the grid does not
    // promise more room than there is. The defaults give 2.0 / 0.1 = 20 cells of height, 0.4 / 0.1
    // = 4 of climb and 0.5 / 0.25 = 2 of radius.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region areas are counted in cells, so their real size follows cellSize: at 0.25 m, 64 cells
    // are 4 square metres and 400 cells are 25.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // Detour polygons hold at most 6 vertices; a larger value would make dtCreateNavMeshData fail.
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
    // Widened before multiplying so that two large sides cannot overflow int. The side limit alone
    // is not enough: 4096 x 4096 is four times kMaxGridCells, while 2048 x 2048 just fits.
    const long long cells = static_cast<long long>(cfg.width) * cfg.height;
    if (cfg.width > kMaxGridSide || cfg.height > kMaxGridSide || cells > kMaxGridCells) {
        error = fmt::format("area {:.1f} x {:.1f} m at cellSize {} makes a {} x {} grid, over the limit; "
                            "use a larger cellSize", hi.x - lo.x, hi.z - lo.z, s.cellSize, cfg.width, cfg.height);
        return false;
    }
    // Span heights are stored in a limited number of bits, so a taller range could not be
    // represented in the heightfield.
    if ((top - lo.y) / cfg.ch >= RC_SPAN_MAX_HEIGHT) {
        error = fmt::format("height range {:.1f} m is too tall for cellHeight {}", top - lo.y, s.cellHeight);
        return false;
    }
    // rcCalcGridSize rounds to the nearest cell, so an extent under half a cell gives a side of 0.
    if (cfg.width < 1 || cfg.height < 1) {
        error = "geometry has no horizontal extent";
        return false;
    }

    // Walkable triangles: flagged so and facing up within the slope. The
    // downward faces of solids are left out (the fill covers them).
    const int nt = geometry.triangleCount();
    const float* verts = geometry.vertices().data();
    const int* tris = geometry.indices().data();
    const std::vector<Solid> solids = FindSolids(geometry);
    std::vector<std::uint8_t> filled(static_cast<std::size_t>(nt), 0);
    for (const Solid& t : solids) std::fill_n(filled.begin() + t.first, t.count, 1);
    std::vector<int> rasterTris;
    std::vector<unsigned char> areas;
    rasterTris.reserve(static_cast<std::size_t>(nt) * 3);
    areas.reserve(static_cast<std::size_t>(nt));
    // The cosine of the slope limit is the smallest upward part of a unit normal that still counts
    // as walkable: about 0.707 for 45 degrees, against 1 for level ground.
    const float minUp = std::cos(s.agentMaxSlope * 3.14159265f / 180.0f);
    for (int i = 0; i < nt; ++i) {
        const float* a = verts + tris[i * 3] * 3;
        const float* p = verts + tris[i * 3 + 1] * 3;
        const float* c = verts + tris[i * 3 + 2] * 3;
        const Vector3 n = Vector3::Cross(Vector3(p[0] - a[0], p[1] - a[1], p[2] - a[2]),
                                         Vector3(c[0] - a[0], c[1] - a[1], c[2] - a[2]));
        const float len = n.magnitude();
        // The tolerance scales with the normal's length, so rounding noise on a vertical wall of a
        // solid does not get it dropped as a downward face.
        if (filled[i] && n.y < -1e-6f * len) continue;
        rasterTris.insert(rasterTris.end(), tris + i * 3, tris + i * 3 + 3);
        // areas must keep one entry per triangle put in rasterTris. Testing len before dividing
        // guards against a zero normal. Unwalkable triangles are still rasterised, so they block.
        areas.push_back(geometry.walkable()[i] && len > 0 && n.y / len > minUp ? RC_WALKABLE_AREA : RC_NULL_AREA);
    }

    BakeContext ctx;
    std::unique_ptr<rcHeightfield, HeightfieldFree> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return Fail(error, ctx, "heightfield");
    if (!rcRasterizeTriangles(&ctx, verts, geometry.vertexCount(), rasterTris.data(), areas.data(),
                              static_cast<int>(areas.size()), *solid, cfg.walkableClimb))
        return Fail(error, ctx, "rasterisation");
    std::vector<float> low, high;
    // Filling has to come before the filters, which judge ledges and headroom from the finished
    // columns.
    for (const Solid& t : solids)
        if (!FillSolid(ctx, geometry, t, cfg, *solid, low, high)) return Fail(error, ctx, "solid fill");
    // This filter makes low obstacles such as kerbs walkable and may restore spans that the ledge
    // filter rejects, so it runs first. The others then remove cells beside drops higher than the
    // climb and cells without enough headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactFree> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return Fail(error, ctx, "compact heightfield");
    // The compact form replaces the heightfield from here on; freeing it now lowers peak memory.
    solid.reset();
    // Shrinks the walkable area by the agent's radius, so a path for the agent's centre keeps its
    // body clear of walls. It must precede the distance field, which is measured on the eroded
    // area.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return Fail(error, ctx, "erosion");
    if (!rcBuildDistanceField(&ctx, *chf)) return Fail(error, ctx, "distance field");
    // The border size is 0 because the mesh is one tile with no neighbours to match up with.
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
    // Polygons refer to vertices by 16-bit index, with 0xffff reserved as the empty marker.
    if (pmesh->nverts >= 0xffff) {
        error = fmt::format("{} vertices are too many for one navigation mesh; use a larger cellSize", pmesh->nverts);
        return false;
    }
    std::vector<unsigned short> flags(static_cast<std::size_t>(pmesh->npolys), 0);
    // Translates Recast's area value into the id used on the Detour side and sets the flag that
    // lets queries use the polygon.
    for (int i = 0; i < pmesh->npolys; ++i) {
        if (pmesh->areas[i] == RC_WALKABLE_AREA) {
            pmesh->areas[i] = kWalkableArea;
            flags[i] = kWalkableFlags;
        }
    }

    // The params borrow the arrays of pmesh, dmesh and flags, so these must outlive
    // dtCreateNavMeshData. The agent's sizes are given here in world units, not in cells as in
    // cfg.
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
    // Detour allocated this buffer; it is copied into the NavMeshData below and released on
    // return.
    std::unique_ptr<unsigned char, DetourFree> owned(raw);
    Bounds meshBounds;
    // This is the box of the baked grid, not a tight fit around the walkable surface, so it
    // includes the headroom above the highest face.
    meshBounds.SetMinMax(Vector3(pmesh->bmin[0], pmesh->bmin[1], pmesh->bmin[2]),
                         Vector3(pmesh->bmax[0], pmesh->bmax[1], pmesh->bmax[2]));
    out = NavMeshData(std::vector<std::uint8_t>(raw, raw + size), meshBounds, pmesh->npolys);
    return true;
}

}  // namespace sky
