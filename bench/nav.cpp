// Navigation costs: baking the demo-sized city block (120 x 120 m ground, 36
// static blocks) from its colliders and from plain triangles, at the default
// cell size (25 cm, argument in cm) and a finer one, and one frame of 50
// agents walking across it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/math/SeededRandom.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBaker.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"

namespace sky {
namespace {

// 6 x 6 blocks of 14 x 14 m on a 20 m pitch: 6 m streets between them.
constexpr int kBlocksPerSide = 6;
constexpr float kPitch = 20.0f;
constexpr float kBlock = 14.0f;

// Centres run from -50 (index 0) to 50 (index 5) on both axes, so the outermost walls stand at -57
// and 57, 3 m inside the ground's edge. The y is left at 0, and callers add half the block's
// height.
Vector3 BlockCenter(int i, int j) {
    return Vector3(-60.0f + kPitch * (i + 0.5f), 0, -60.0f + kPitch * (j + 0.5f));
}
// Five heights from 6 to 26 m in steps of 5, without a random draw, so both bakes see the same
// city. Block (1, 2) gives 13 % 5 = 3 and is 21 m high.
float BlockHeight(int i, int j) { return 6.0f + static_cast<float>((i * 7 + j * 3) % 5) * 5.0f; }

// This repeats by hand the boxes that the collider benchmark builds as game objects; change the
// two together, or their times no longer describe the same city.
NavMeshGeometry CitySoup() {
    NavMeshGeometry g;
    // The slab is 1 m thick and centred at -0.5, which puts its top at y 0, where the blocks
    // stand.
    g.AddBox(Matrix4x4::identity(), Vector3(0, -0.5f, 0), Vector3(120, 1, 120));
    for (int i = 0; i < kBlocksPerSide; ++i)
        for (int j = 0; j < kBlocksPerSide; ++j) {
            const float h = BlockHeight(i, j);
            g.AddBox(Matrix4x4::identity(), BlockCenter(i, j) + Vector3(0, h / 2, 0), Vector3(kBlock, h, kBlock), false);
        }
    return g;
}

void BM_BakeCityFromColliders(benchmark::State& state) {
    World world;
    Scene& scene = world.CreateScene("City");
    GameObject& root = GameObject::CreateIn(scene, "city");
    NavMeshSurface& surface = root.AddComponent<NavMeshSurface>();
    NavMeshBuildSettings settings;
    settings.cellSize = static_cast<float>(state.range(0)) / 100.0f;
    surface.SetSettings(settings);
    GameObject& ground = GameObject::Create("ground", &root.transform());
    ground.transform().SetPosition(Vector3(0, -0.5f, 0));
    ground.AddComponent<BoxCollider>().SetSize(Vector3(120, 1, 120));
    GameObject& blocks = GameObject::Create("blocks", &root.transform());
    blocks.AddComponent<NavMeshObstacle>();
    for (int i = 0; i < kBlocksPerSide; ++i)
        for (int j = 0; j < kBlocksPerSide; ++j) {
            const float h = BlockHeight(i, j);
            GameObject& b = GameObject::Create("block", &blocks.transform());
            b.transform().SetPosition(BlockCenter(i, j) + Vector3(0, h / 2, 0));
            b.AddComponent<BoxCollider>().SetSize(Vector3(kBlock, h, kBlock));
        }
    // The scene is built once, before the loop, so each iteration times only a complete rebuild on
    // the same surface.
    for (auto _ : state) {
        if (!surface.BuildNavMesh()) state.SkipWithError("bake failed");
    }
    state.counters["polygons"] = static_cast<double>(surface.navMeshData().polygonCount());
}
BENCHMARK(BM_BakeCityFromColliders)->Arg(25)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_BakeCityFromTriangles(benchmark::State& state) {
    // The triangles are made before the timing starts, so gathering geometry is no part of this
    // result.
    const NavMeshGeometry g = CitySoup();
    NavMeshBuildSettings settings;
    settings.cellSize = static_cast<float>(state.range(0)) / 100.0f;
    NavMeshData data;
    std::string error;
    for (auto _ : state) {
        if (!NavMeshBaker::Bake(g, settings, data, error)) state.SkipWithError(error.c_str());
    }
    state.counters["polygons"] = static_cast<double>(data.polygonCount());
}
BENCHMARK(BM_BakeCityFromTriangles)->Arg(25)->Arg(20)->Unit(benchmark::kMillisecond);

// A random point in a street (between the block rows or columns).
float Between(SeededRandom& rng, float lo, float hi) { return lo + (hi - lo) * static_cast<float>(rng.NextDouble()); }

// Street 3 has its middle at 0, while streets 0 and 6 would lie on the edge at -60 and 60 and are
// pulled in to -58.5 and 58.5. The shift of up to 1 m keeps a point 2 m from the walls in an inner
// street, and half a metre from both wall and edge in an outer one.
Vector3 StreetPoint(SeededRandom& rng) {
    const int street = rng.Next(0, kBlocksPerSide + 1);
    // Outer streets run along the ground's edge: 3 m wide, not 6.
    const float across = std::clamp(-60.0f + kPitch * street, -58.5f, 58.5f) + Between(rng, -1.0f, 1.0f);
    const float along = Between(rng, -57.0f, 57.0f);
    // The city is the same along x and z, so swapping the coordinates turns a point in a column
    // street into one in a row street.
    return rng.Next(2) == 0 ? Vector3(across, 0, along) : Vector3(along, 0, across);
}

void BM_Frame50AgentsWalking(benchmark::State& state) {
    World world;
    world.SetFrameDelta(1.0f / 60.0f);
    NavMeshData data;
    std::string error;
    if (!NavMeshBaker::Bake(CitySoup(), {}, data, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    NavMeshSystem& nav = world.System<NavMeshSystem>();
    // The mesh is added before the first agent is created, so that the agents have ground to be
    // placed on.
    nav.AddNavMeshData(data);
    SeededRandom rng(7);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 50; ++i) {
        GameObject& go = GameObject::Create("walker");
        go.transform().SetPosition(StreetPoint(rng));
        NavMeshAgent& a = go.AddComponent<NavMeshAgent>();
        a.SetDestination(StreetPoint(rng));
        agents.push_back(&a);
    }
    // With fewer agents the frame would be cheaper and the result would not be for 50, so the run
    // stops here.
    if (nav.agentCount() != 50) {
        state.SkipWithError("agents not placed");
        return;
    }
    world.StepFrames(30);  // paths planned, everyone under way
    for (auto _ : state) {
        world.Step();
        state.PauseTiming();
        // Agents that have arrived get a new target outside the timed part, which keeps the crowd
        // walking however long the run is. Those still waiting for a path are left alone, so their
        // request is not replaced.
        for (NavMeshAgent* a : agents)
            if (!a->hasPath() && !a->pathPending()) a->SetDestination(StreetPoint(rng));
        state.ResumeTiming();
    }
    // Counts one item per agent and frame, so the rate can be read as agent updates per second.
    state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_Frame50AgentsWalking)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sky

BENCHMARK_MAIN();
