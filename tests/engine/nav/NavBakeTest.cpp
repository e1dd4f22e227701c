/*
 * Bakes navmeshes from hand-made triangles and boxes, then checks them by sampling points and
 * asking for paths. Most tests go through BakeWorld, which bakes and registers in its constructor,
 * so its queries come after. Tests that expect a refusal call NavMeshBaker::Bake directly and read
 * its return value, error text and output data. The last two tests cover the steps on either side
 * of the bake: which triangles the geometry accepts, and which data the system takes.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "NavTestScene.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMesh.h"

namespace sky {
namespace {
using namespace navtest;

// Bakes the geometry into a fresh world; SamplePosition answers from it.
class BakeWorld {
public:
    // A failed bake is recorded as a test failure inside BakeOrFail, but construction goes on, so
    // later samples in that test may fail as well.
    explicit BakeWorld(const NavMeshGeometry& g, const NavMeshBuildSettings& s = {}) {
        world.System<NavMeshSystem>().AddNavMeshData(BakeOrFail(g, s));
    }
    // The query names no world, so it depends on the one held here being alive; keep the BakeWorld
    // in scope while sampling.
    bool Sample(const Vector3& p, float maxDistance, NavMeshHit& hit) {
        return NavMesh::SamplePosition(p, hit, maxDistance, NavMesh::AllAreas);
    }
    World world;
};

TEST(NavBakeTest, FlatFloorIsWalkableAndErodedByTheAgentRadius) {
    NavMeshGeometry g;
    AddFloor(g, Vector3(0, 0, 0), 10, 10);
    BakeWorld w(g);
    NavMeshHit hit;
    ASSERT_TRUE(w.Sample(Vector3(1, 0.3f, 2), 1.0f, hit));
    EXPECT_TRUE(hit.hit);
    EXPECT_NEAR(hit.position.x, 1, 1e-3);
    EXPECT_NEAR(hit.position.z, 2, 1e-3);
    // Height gets a much looser tolerance than x and z because the mesh is built from voxels, so
    // its surface follows the floor only roughly.
    EXPECT_NEAR(hit.position.y, 0, 0.15);
    // The distance is three-dimensional and counts the 0.3 m the probe floats above the floor.
    EXPECT_NEAR(hit.distance, Vector3::Distance(Vector3(1, 0.3f, 2), hit.position), 1e-4);
    EXPECT_GT(hit.normal.y, 0.99f);
    EXPECT_EQ(hit.mask, 1);

    // The floor edge is at x = 5; the mesh stops about one radius (0.5) inside.
    ASSERT_TRUE(w.Sample(Vector3(5, 0, 0), 2.0f, hit));
    // The ideal edge is 5 - 0.5 = 4.5; the window from 4.1 to 4.6 leaves room for rounding to
    // whole cells.
    EXPECT_LT(hit.position.x, 4.6f);
    EXPECT_GT(hit.position.x, 4.1f);
}

TEST(NavBakeTest, SamplePositionMisses) {
    NavMeshGeometry g;
    AddFloor(g, Vector3(0, 0, 0), 10, 10);
    BakeWorld w(g);
    NavMeshHit hit;
    EXPECT_FALSE(w.Sample(Vector3(20, 0, 0), 2.0f, hit));  // too far
    EXPECT_FALSE(hit.hit);
    // A miss reads as infinitely far away, so a caller that skips the return value can't take it
    // for a point at the origin.
    EXPECT_TRUE(std::isinf(hit.position.x));
    EXPECT_TRUE(std::isinf(hit.distance));
    // Inside the search box but beyond the distance (box corner).
    EXPECT_FALSE(w.Sample(Vector3(6.4f, 1.4f, 6.4f), 1.5f, hit));
    EXPECT_FALSE(NavMesh::SamplePosition(Vector3(0, 0, 0), hit, 1.0f, 0));  // no area in the mask
    EXPECT_FALSE(w.Sample(Vector3(0, 0, 0), -1.0f, hit));
    // NaN compares false with everything, so a plain "less than zero" test would let it through.
    EXPECT_FALSE(w.Sample(Vector3(0, 0, 0), std::numeric_limits<float>::quiet_NaN(), hit));
}

TEST(NavBakeTest, BlockingAndWalkableBlocks) {
    // Two 4 m cubes on the floor: the walkable one's roof is a mesh island,
    // the blocking one's roof is not; neither has mesh inside its footprint.
    NavMeshGeometry g;
    AddFloor(g, Vector3(0, 0, 0), 30, 30);
    // Centred at y = 2 and 4 m high, so the roof is at y = 4.
    AddBlock(g, Vector3(-6, 2, 0), Vector3(4, 4, 4), true);
    AddBlock(g, Vector3(6, 2, 0), Vector3(4, 4, 4), false);
    BakeWorld w(g);
    NavMeshHit hit;
    ASSERT_TRUE(w.Sample(Vector3(-6, 4.2f, 0), 0.5f, hit));
    EXPECT_NEAR(hit.position.y, 4, 0.15);
    EXPECT_FALSE(w.Sample(Vector3(6, 4.2f, 0), 0.5f, hit));
    // The block's sides are 2 m from this point and erosion moves the mesh further out, so a 1 m
    // search finds nothing.
    EXPECT_FALSE(w.Sample(Vector3(6, 0.0f, 0), 1.0f, hit));  // footprint, far from the block's sides

    NavMeshPath path;
    // A partial path still returns true; only the status tells it from one that arrives.
    ASSERT_TRUE(NavMesh::CalculatePath(Vector3(0, 0, -8), Vector3(-6, 4, 0), NavMesh::AllAreas, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathPartial);  // the roof is not reachable
}

struct SlopeCase {
    float rampDegrees;
    float maxSlope;
    bool walkable;
};

class NavSlopeTest : public ::testing::TestWithParam<SlopeCase> {};

TEST_P(NavSlopeTest, RampWalkableWithinTheSlopeLimit) {
    const SlopeCase c = GetParam();
    // A lone ramp plane, 8 m long, rising along +z; sampled at its middle.
    const float len = 8, rise = len * std::tan(c.rampDegrees * 3.14159265f / 180);
    NavMeshGeometry g;
    // Both triangles are wound so that their normals point up; the opposite order would fail the
    // bake at any slope.
    const Vector3 a(-4, 0, 0), b(-4, rise, len), d(4, rise, len), e(4, 0, 0);
    g.AddTriangle(a, b, d);
    g.AddTriangle(a, d, e);
    NavMeshBuildSettings s;
    s.agentMaxSlope = c.maxSlope;
    NavMeshData data;
    std::string error;
    const bool baked = NavMeshBaker::Bake(g, s, data, error);
    // The ramp is the only geometry, so when it is too steep the bake itself fails instead of
    // giving an empty mesh.
    EXPECT_EQ(baked, c.walkable) << error;
    if (baked) {
        World world;
        world.System<NavMeshSystem>().AddNavMeshData(data);
        NavMeshHit hit;
        ASSERT_TRUE(NavMesh::SamplePosition(Vector3(0, rise / 2, len / 2), hit, 0.5f, NavMesh::AllAreas));
        EXPECT_NEAR(hit.position.y, rise / 2, 0.3);
    }
}

// The 30 degree ramp is refused at a limit of 25 though it would pass at 45, which shows that the
// setting decides and not a fixed angle.
INSTANTIATE_TEST_SUITE_P(Slopes, NavSlopeTest,
                         ::testing::Values(SlopeCase{20, 45, true}, SlopeCase{40, 45, true},
                                           SlopeCase{50, 45, false}, SlopeCase{30, 25, false}));

TEST(NavBakeTest, DownwardFacesAreNotWalkable) {
    // The same floor quad wound the other way faces down.
    NavMeshGeometry up, down;
    const Vector3 a(-4, 0, -4), b(-4, 0, 4), c(4, 0, 4), d(4, 0, -4);
    up.AddTriangle(a, b, c);
    up.AddTriangle(a, c, d);
    down.AddTriangle(a, c, b);
    down.AddTriangle(a, d, c);
    NavMeshData data;
    std::string error;
    EXPECT_TRUE(NavMeshBaker::Bake(up, {}, data, error)) << error;
    EXPECT_FALSE(NavMeshBaker::Bake(down, {}, data, error));
    // Wrongly wound geometry shows up as a failed bake with this message, not as a mesh facing
    // down.
    EXPECT_NE(error.find("nothing walkable"), std::string::npos) << error;
}

struct BadBake {
    const char* name;
    NavMeshBuildSettings settings;
    bool emptyGeometry;
    const char* errorPart;
};

// Changes one field and keeps the defaults for the rest, so a refusal can only come from that
// field.
NavMeshBuildSettings With(float NavMeshBuildSettings::*field, float value) {
    NavMeshBuildSettings s;
    s.*field = value;
    return s;
}

TEST(NavBakeTest, RefusedBakesSayWhy) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const BadBake cases[] = {
        {"zero cell size", With(&NavMeshBuildSettings::cellSize, 0), false, "cellSize"},
        {"nan cell height", With(&NavMeshBuildSettings::cellHeight, nan), false, "cellHeight"},
        {"negative radius", With(&NavMeshBuildSettings::agentRadius, -1), false, "agentRadius"},
        {"zero height", With(&NavMeshBuildSettings::agentHeight, 0), false, "agentHeight"},
        {"vertical slope", With(&NavMeshBuildSettings::agentMaxSlope, 90), false, "agentMaxSlope"},
        {"negative climb", With(&NavMeshBuildSettings::agentMaxClimb, -0.1f), false, "agentMaxClimb"},
        {"clearance over 255 cells", With(&NavMeshBuildSettings::agentHeight, 30), false, "255 cells"},
        {"grid too fine", With(&NavMeshBuildSettings::cellSize, 0.01f), false, "larger cellSize"},
        {"no geometry", NavMeshBuildSettings{}, true, "no geometry"},
    };
    // 100 m a side makes the 0.01 cell size case ask for 10,000 x 10,000 cells, while the other
    // cases fail on their own setting.
    NavMeshGeometry floor;
    AddFloor(floor, Vector3(0, 0, 0), 100, 100);
    for (const BadBake& c : cases) {
        // Fresh for each case, so text or data left by an earlier one can't satisfy the checks.
        NavMeshData data;
        std::string error;
        EXPECT_FALSE(NavMeshBaker::Bake(c.emptyGeometry ? NavMeshGeometry() : floor, c.settings, data, error))
            << c.name;
        EXPECT_TRUE(data.empty()) << c.name;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.name << ": " << error;
    }
}

TEST(NavBakeTest, GeometryDropsBrokenTriangles) {
    NavMeshGeometry g;
    const float inf = std::numeric_limits<float>::infinity();
    g.AddTriangle(Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(2, 0, 0));  // degenerate
    // An infinite coordinate is enough to drop the whole triangle.
    g.AddTriangle(Vector3(0, 0, 0), Vector3(inf, 0, 0), Vector3(0, 0, 1));
    const Vector3 verts[] = {Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(1, 0, 0)};
    // With three vertices the valid indices are 0 to 2, so 7 and -1 each spoil their triangle, and
    // the tenth index has no partners.
    const int indices[] = {0, 1, 2, 0, 1, 7, 0, -1, 2, 0};  // one good triangle, two bad, a stray index
    g.AddMesh(Matrix4x4::Translate(Vector3(0, 2, 0)), verts, indices);
    ASSERT_EQ(g.triangleCount(), 1);
    // Vertices are flat x, y, z floats, so index 1 is the first y. It is 2 only if the matrix was
    // applied and the dropped triangles, all at y = 0, left no vertices behind.
    EXPECT_FLOAT_EQ(g.vertices()[1], 2.0f);
}

TEST(NavBakeTest, DataRejectedWhenNotATile) {
    World world;
    LogCapture log;
    const NavMeshData junk(std::vector<std::uint8_t>(200, 0xAB), Bounds(), 1);
    EXPECT_FALSE(world.System<NavMeshSystem>().AddNavMeshData(junk).valid());
    EXPECT_FALSE(world.System<NavMeshSystem>().AddNavMeshData(NavMeshData()).valid());
    EXPECT_EQ(world.System<NavMeshSystem>().navMeshCount(), 0);
    // The capture spans both calls above, so this doesn't tell which of them logged.
    EXPECT_TRUE(log.Contains("not a Detour tile"));
}

}  // namespace
}  // namespace sky
