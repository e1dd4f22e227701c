// A level scene read from JSON: its surface bakes at load, before the Starts
// of its objects, whatever their order in the file.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/PhysicsTypes.h"

namespace sky {
namespace {

// Sends its agent across the level from Start, as the game's bots do.
class StartWalker : public MonoBehaviour {
public:
    // Stays false if Start never ran, found no agent or had its destination refused, so one check
    // covers all three.
    bool accepted = false;

protected:
    void Start() override {
        if (auto* agent = GetComponent<NavMeshAgent>()) accepted = agent->SetDestination(Vector3(0, 0, 8));
    }
};

// The bot comes before the level on purpose: starting objects in file order would run its Start
// before the surface existed. The ground's top is at y = 0, and the wall spans x = -10 to 10, so
// the straight way from z = -8 to 8 is blocked.
const char* kLevel = R"({"objects": [
  {"id": 1, "name": "Bot", "position": [0, 0, -8], "components": [
    {"id": 2, "type": "NavMeshAgent", "fields": {"speed": 6, "radius": 0.4}},
    {"id": 3, "type": "NavStartWalker"}]},
  {"id": 10, "name": "Level", "components": [
    {"id": 11, "type": "NavMeshSurface", "fields": {"agentRadius": 0.4, "cellSize": 0.2}}],
   "children": [
    {"id": 12, "name": "Ground", "position": [0, -0.5, 0], "components": [
      {"id": 13, "type": "BoxCollider", "fields": {"size": [30, 1, 30]}}]},
    {"id": 14, "name": "Wall", "position": [0, 1.5, 0], "components": [
      {"id": 15, "type": "BoxCollider", "fields": {"size": [20, 3, 1]}},
      {"id": 16, "type": "NavMeshObstacle"}]}]}
]})";

TEST(NavSceneLoadTest, LevelBakesAtLoadAndAgentsStartOnIt) {
    TypeRegistry& registry = TypeRegistry::Global();
    RegisterCoreTypes(registry);
    RegisterPhysicsTypes(registry);
    RegisterNavTypes(registry);
    // The JSON refers to this registered name, not to the class name. The registry is global, so
    // the entry outlives the test.
    registry.Register<StartWalker>("NavStartWalker").baseType = typeid(MonoBehaviour);

    World world;
    StagedObjects staged;
    std::string error;
    Scene* scene = SceneLoader::BuildSceneDocument(world, Json::parse(kLevel), "scenes/NavLevel.json", "NavLevel",
                                                   staged, error);
    ASSERT_NE(scene, nullptr) << error;
    // Building only stages the objects; they are activated here, and the Step after it gives Start
    // its chance to run.
    SceneLoader::Activate(world, staged);
    world.Step();

    // The bot is the first root because it is listed first in kLevel; reordering the JSON breaks
    // this.
    GameObject* bot = staged.roots.front();
    auto* agent = bot->GetComponent<NavMeshAgent>();
    auto* walker = bot->GetComponent<StartWalker>();
    ASSERT_TRUE(agent && walker);
    EXPECT_EQ(agent->speed(), 6.0f);
    EXPECT_TRUE(walker->accepted);
    EXPECT_EQ(world.System<NavMeshSystem>().navMeshCount(), 1);
    // A path still being computed counts as under way, or the loop could end before the walk
    // began. The cap of 600 steps keeps a stuck agent from hanging the test.
    for (int i = 0; i < 60 * 10 && (agent->pathPending() || agent->hasPath()); ++i) world.Step();
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
    const Vector3 p = bot->transform().position();
    EXPECT_LT(Vector3::Distance(Vector3(p.x, 0, p.z), Vector3(0, 0, 8)), 0.1f);

    // The surface goes with its scene and must take its mesh along.
    world.UnloadSceneNow(*scene);
    EXPECT_EQ(world.System<NavMeshSystem>().navMeshCount(), 0);
}

}  // namespace
}  // namespace sky
