// The crowd's capacity: it grows as agents come, far past its first size, and
// growing never disturbs the agents already walking.
#include <vector>

#include <gtest/gtest.h>

#include "NavTestScene.h"
#include "engine/nav/NavCrowd.h"

namespace sky {
namespace {
using namespace navtest;

NavMeshGeometry OpenFloor() {
    NavMeshGeometry g;
    AddFloor(g, Vector3(0, 0, 0), 140, 140);
    return g;
}

struct CrowdWorld {
    World world;
    NavMeshSystem& nav;
    CrowdWorld() : nav(world.System<NavMeshSystem>()) {
        world.SetFrameDelta(1.0f / 60.0f);
        EXPECT_TRUE(nav.AddNavMeshData(BakeOrFail(OpenFloor())).valid());
    }
    NavMeshAgent& Add(const Vector3& at) {
        GameObject& go = GameObject::Create("agent");
        go.transform().SetPosition(at);
        return go.AddComponent<NavMeshAgent>();
    }
};

TEST(NavCrowdCapacityTest, ElevenHundredAgentsAreAllPlacedAndAllMove) {
    CrowdWorld w;
    constexpr int kAgents = 1100;
    std::vector<NavMeshAgent*> agents;
    std::vector<Vector3> starts;
    // A 34 x 33 grid, 3.6 m apart; each walks 20 m along x, towards the middle.
    for (int i = 0; i < kAgents; ++i) {
        const Vector3 at(-60.0f + 3.6f * static_cast<float>(i % 34), 0, -60.0f + 3.6f * static_cast<float>(i / 34));
        NavMeshAgent& a = w.Add(at);
        ASSERT_TRUE(a.isOnNavMesh()) << "agent " << i;
        ASSERT_TRUE(a.SetDestination(at + Vector3(at.x < 0 ? 20.0f : -20.0f, 0, 0))) << "agent " << i;
        agents.push_back(&a);
        starts.push_back(at);
    }
    EXPECT_EQ(w.nav.agentCount(), kAgents);
    EXPECT_GE(w.nav.agentCapacity(), kAgents);
    w.world.StepFrames(60);
    int moving = 0;
    for (int i = 0; i < kAgents; ++i)
        if (agents[i]->isOnNavMesh() && Flat(agents[i]->transform().position(), starts[i]) > 1.5f &&
            agents[i]->velocity().magnitude() > 1.0f)
            ++moving;
    EXPECT_EQ(moving, kAgents);
}

// Walkers in the middle of their walk when the crowd must grow (or, in the
// control run, a crowd that grew before anyone moved) go on exactly alike.
std::vector<Vector3> WalkWhileGrowing(bool growMidWalk) {
    CrowdWorld w;
    const int walkers = NavCrowd::kInitialCapacity;
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < walkers; ++i) {
        NavMeshAgent& a = w.Add(Vector3(-30.0f + 4.0f * static_cast<float>(i % 8), 0, -30.0f + 4.0f * static_cast<float>(i / 8)));
        // Crossing paths, so every walker has neighbours to avoid.
        a.SetDestination(Vector3(30.0f - 4.0f * static_cast<float>(i / 8), 0, 30.0f - 4.0f * static_cast<float>(i % 8)));
        agents.push_back(&a);
    }
    // Far beyond every walker's reach: changes nothing but the crowd's size.
    auto addStranger = [&] { EXPECT_TRUE(w.Add(Vector3(65, 0, 65)).isOnNavMesh()); };
    if (!growMidWalk) addStranger();
    const int before = w.nav.agentCapacity();
    w.world.StepFrames(45);
    if (growMidWalk) {
        addStranger();
        EXPECT_GT(w.nav.agentCapacity(), before);
    }
    std::vector<Vector3> track;
    for (int f = 0; f < 120; ++f) {
        w.world.Step();
        for (NavMeshAgent* a : agents) track.push_back(a->transform().position());
    }
    for (NavMeshAgent* a : agents) EXPECT_TRUE(a->hasPath() || a->remainingDistance() == 0.0f);
    return track;
}

TEST(NavCrowdCapacityTest, GrowingMidWalkLeavesEveryWalkerOnItsCourse) {
    const std::vector<Vector3> grown = WalkWhileGrowing(true);
    const std::vector<Vector3> control = WalkWhileGrowing(false);
    ASSERT_EQ(grown.size(), control.size());
    float worst = 0;
    for (std::size_t i = 0; i < grown.size(); ++i) worst = std::max(worst, Vector3::Distance(grown[i], control[i]));
    EXPECT_LT(worst, 0.01f);
}

}  // namespace
}  // namespace sky
