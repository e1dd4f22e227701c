// Avoidance quality: what each level costs (candidate velocities sampled), the
// default keeping agents apart where their paths cross, and the setting read
// per agent from a scene.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "NavTestScene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TypeRegistry.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/PhysicsTypes.h"

namespace sky {
namespace {
using namespace navtest;

// Two corridors `width` m wide crossing in the middle of a 40 x 40 m floor.
NavMeshGeometry Crossing(float width) {
    NavMeshGeometry g;
    AddFloor(g, Vector3(0, 0, 0), 40, 40);
    const float block = (40 - width) / 2;
    const float at = width / 2 + block / 2;
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) AddBlock(g, Vector3(sx * at, 1.5f, sz * at), Vector3(block, 3, block));
    return g;
}

struct CrossingWorld {
    World world;
    CrossingWorld() {
        world.SetFrameDelta(1.0f / 60.0f);
        EXPECT_TRUE(world.System<NavMeshSystem>().AddNavMeshData(BakeOrFail(Crossing(4))).valid());
    }
    NavMeshAgent& Add(const Vector3& at, const Vector3& to) {
        GameObject& go = GameObject::Create("walker");
        go.transform().SetPosition(at);
        NavMeshAgent& a = go.AddComponent<NavMeshAgent>();
        a.SetSpeed(4);
        EXPECT_TRUE(a.SetDestination(to));
        return a;
    }
    int samples() const { return world.FindSystem<NavMeshSystem>()->avoidanceSampleCount(); }
};

TEST(NavAvoidanceTest, DefaultKeepsAgentsFromPassingThroughEachOtherWhereCorridorsCross) {
    CrossingWorld w;
    // Three in single file from each end of both corridors, each bound for
    // the far end of its own corridor: head-on pairs and crossing streams.
    const Vector3 arms[] = {Vector3(1, 0, 0), Vector3(-1, 0, 0), Vector3(0, 0, 1), Vector3(0, 0, -1)};
    std::vector<NavMeshAgent*> agents;
    std::vector<Vector3> goals;
    for (const Vector3& dir : arms)
        for (int k = 0; k < 3; ++k) {
            const float back = 6.0f + 1.5f * static_cast<float>(k);
            goals.push_back(dir * (6.0f + 2.5f * static_cast<float>(k)));
            agents.push_back(&w.Add(dir * -back, goals.back()));
        }
    ASSERT_EQ(agents.front()->obstacleAvoidanceType(), ObstacleAvoidanceType::MedQualityObstacleAvoidance);
    float closest = 1e9f;
    int arrived = 0;
    for (int frame = 0; frame < 60 * 20 && arrived < static_cast<int>(agents.size()); ++frame) {
        w.world.Step();
        arrived = 0;
        for (std::size_t i = 0; i < agents.size(); ++i) {
            const Vector3 p = agents[i]->transform().position();
            for (std::size_t j = i + 1; j < agents.size(); ++j)
                closest = std::min(closest, Flat(p, agents[j]->transform().position()));
            if (Flat(p, goals[i]) < 0.5f) ++arrived;
        }
    }
    const float touching = 2 * agents.front()->radius();
    EXPECT_GT(closest, 0.9f * touching);
    EXPECT_EQ(arrived, static_cast<int>(agents.size()));  // nobody stuck in the crossing
}

// Samples per agent and step, two agents walking at each other: a level
// samples at most rings x divisions + 1 velocities per refinement.
TEST(NavAvoidanceTest, EachLevelSamplesMoreThanTheOneBelowAndNoneSamplesNothing) {
    struct Level {
        ObstacleAvoidanceType type;
        int most;
    };
    const Level levels[] = {{ObstacleAvoidanceType::NoObstacleAvoidance, 0},
                            {ObstacleAvoidanceType::LowQualityObstacleAvoidance, 11},
                            {ObstacleAvoidanceType::MedQualityObstacleAvoidance, 22},
                            {ObstacleAvoidanceType::GoodQualityObstacleAvoidance, 45},
                            {ObstacleAvoidanceType::HighQualityObstacleAvoidance, 66}};
    int below = -1;  // None must sample exactly 0
    for (const Level& level : levels) {
        CrossingWorld w;
        for (float side : {-1.0f, 1.0f})
            w.Add(Vector3(side * 8, 0, 0), Vector3(-side * 8, 0, 0)).SetObstacleAvoidanceType(level.type);
        w.world.StepFrames(5);
        const int perAgent = w.samples() / 2;
        SCOPED_TRACE(EnumToString(level.type));
        EXPECT_LE(perAgent, level.most);
        EXPECT_GT(perAgent, below);
        below = perAgent;
    }
}

const char* kScene = R"({"objects": [
  {"id": 1, "name": "Careless", "position": [-8, 0, 0], "components": [
    {"id": 2, "type": "NavMeshAgent", "fields": {"obstacleAvoidanceType": "NoObstacleAvoidance"}}]},
  {"id": 3, "name": "Careful", "position": [8, 0, 0], "components": [
    {"id": 4, "type": "NavMeshAgent", "fields": {"obstacleAvoidanceType": "LowQualityObstacleAvoidance"}}]},
  {"id": 5, "name": "Plain", "position": [0, 0, 8], "components": [
    {"id": 6, "type": "NavMeshAgent"}]}
]})";

TEST(NavAvoidanceTest, LevelIsReadPerAgentFromTheSceneAndReachesTheCrowd) {
    TypeRegistry& registry = TypeRegistry::Global();
    RegisterCoreTypes(registry);
    RegisterPhysicsTypes(registry);
    RegisterNavTypes(registry);
    CrossingWorld w;
    StagedObjects staged;
    std::string error;
    ASSERT_NE(SceneLoader::BuildSceneDocument(w.world, Json::parse(kScene), "scenes/Avoid.json", "Avoid", staged, error),
              nullptr)
        << error;
    SceneLoader::Activate(w.world, staged);
    ASSERT_EQ(staged.roots.size(), 3u);
    auto* careless = staged.roots[0]->GetComponent<NavMeshAgent>();
    auto* careful = staged.roots[1]->GetComponent<NavMeshAgent>();
    auto* plain = staged.roots[2]->GetComponent<NavMeshAgent>();
    EXPECT_EQ(careless->obstacleAvoidanceType(), ObstacleAvoidanceType::NoObstacleAvoidance);
    EXPECT_EQ(careful->obstacleAvoidanceType(), ObstacleAvoidanceType::LowQualityObstacleAvoidance);
    EXPECT_EQ(plain->obstacleAvoidanceType(), ObstacleAvoidanceType::MedQualityObstacleAvoidance);

    // Only the careful one of the two walking at each other samples: one
    // refinement of two rings of five.
    ASSERT_TRUE(careless->SetDestination(Vector3(8, 0, 0)));
    ASSERT_TRUE(careful->SetDestination(Vector3(-8, 0, 0)));
    plain->SetEnabled(false);
    w.world.StepFrames(5);
    EXPECT_EQ(w.samples(), 11);
}

}  // namespace
}  // namespace sky
