/*
 * Builds small level scenes from colliders and checks what a NavMeshSurface makes of them. The
 * surface bakes lazily: a query, an agent or a world step triggers it, so tests set up colliders
 * and settings first and ask afterwards. From then on the mesh follows the surface's life, leaving
 * the system when the surface is disabled or its scene unloads, and changing shape only on an
 * explicit bake. The last test feeds JSON values through the type tables into live components.
 */
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace sky {
namespace {

// The position is set after parenting and is meant in world space: the bot at z = 14 gets a body
// that is also given at z = 14.
GameObject& Child(GameObject& parent, const char* name, const Vector3& at) {
    GameObject& go = GameObject::Create(name, &parent.transform());
    go.transform().SetPosition(at);
    return go;
}

BoxCollider& Box(GameObject& parent, const char* name, const Vector3& center, const Vector3& size) {
    BoxCollider& b = Child(parent, name, center).AddComponent<BoxCollider>();
    b.SetSize(size);
    return b;
}

// A level scene: a surface on its root and a 40 x 40 m ground slab (top at y = 0).
struct Level {
    // The surface is added before the ground. That works because adding it doesn't bake yet, so
    // colliders created later are still included.
    Level(World& world, const char* name) : scene(world.CreateScene(name)) {
        root = &GameObject::CreateIn(scene, std::string(name) + " root");
        surface = &root->AddComponent<NavMeshSurface>();
        Box(*root, "ground", Vector3(0, -0.5f, 0), Vector3(40, 1, 40));
    }
    // Level owns none of these; once the scene is unloaded, the reference and the pointers must
    // not be used.
    Scene& scene;
    GameObject* root = nullptr;
    NavMeshSurface* surface = nullptr;
};

// The short default reach keeps levels apart: a probe at y = 0 can't find a roof at y = 2.
bool OnMesh(const Vector3& p, float within = 0.3f) {
    NavMeshHit hit;
    return NavMesh::SamplePosition(p, hit, within, NavMesh::AllAreas);
}

TEST(NavSurfaceTest, BakesTheStaticCollidersUnderItByTheWalkableRule) {
    World world;
    Level level(world, "Level");
    GameObject& root = *level.root;
    Box(root, "crate", Vector3(-12, 1, -12), Vector3(4, 2, 4));  // walkable roof
    // The obstacle sits on the parent only, and the kiosk, ball and post below it become blocking
    // through it.
    GameObject& props = Child(root, "props", Vector3::zero());
    props.AddComponent<NavMeshObstacle>();
    Box(props, "kiosk", Vector3(12, 1, -12), Vector3(4, 2, 4));  // blocking roof
    // Radius 1.5 at height 1.5, so the ball touches the floor and its top is at y = 3, where it is
    // probed.
    SphereCollider& ball = Child(props, "ball", Vector3(-12, 1.5f, 12)).AddComponent<SphereCollider>();
    ball.SetRadius(1.5f);
    CapsuleCollider& post = Child(props, "post", Vector3(12, 1.5f, 12)).AddComponent<CapsuleCollider>();
    post.SetRadius(1.2f);
    post.SetHeight(3.0f);
    // Not baked: a trigger, a disabled collider, an inactive object, a moving
    // body, an agent's own collider, and a collider outside the surface.
    Box(root, "trigger", Vector3(0, 1, 8), Vector3(4, 2, 4)).SetIsTrigger(true);
    Box(root, "disabled", Vector3(0, 1, -8), Vector3(4, 2, 4)).SetEnabled(false);
    Box(root, "inactive", Vector3(8, 1, 0), Vector3(4, 2, 4)).gameObject().SetActive(false);
    BoxCollider& barrel = Box(root, "barrel", Vector3(-8, 1, 0), Vector3(4, 2, 4));
    barrel.gameObject().AddComponent<Rigidbody>();
    GameObject& bot = Child(root, "bot", Vector3(0, 0, 14));
    // The agent is disabled, yet the body under it must still be left out of the bake.
    bot.AddComponent<NavMeshAgent>().SetEnabled(false);
    Box(bot, "bot body", Vector3(0, 1, 14), Vector3(3, 2, 3));
    // A raised walkable platform from a mesh collider (a single quad).
    MeshCollider& deck = Child(root, "deck", Vector3(0, 3, 0)).AddComponent<MeshCollider>();
    // Wound to face up. At 3 m above the ground it leaves headroom, so both the deck and the floor
    // below it are expected to be walkable.
    deck.SetMesh({Vector3(-3, 0, -3), Vector3(-3, 0, 3), Vector3(3, 0, 3), Vector3(3, 0, -3)}, {0, 1, 2, 0, 2, 3});
    // In the same scene but not under the surface's object, which shows that the hierarchy and not
    // the scene sets what is baked.
    GameObject& outside = GameObject::CreateIn(level.scene, "outside");
    Box(outside, "far floor", Vector3(100, -0.5f, 0), Vector3(10, 1, 10));

    // Must stay ahead of the first OnMesh call, which triggers the bake, and behind the last
    // collider, since later ones would be missed.
    EXPECT_FALSE(level.surface->hasNavMesh());  // baked on first use
    EXPECT_TRUE(OnMesh(Vector3(5, 0, 5)));
    EXPECT_TRUE(level.surface->hasNavMesh());
    EXPECT_TRUE(level.surface->isAdded());

    struct Probe {
        const char* what;
        Vector3 at;
        bool mesh;
    };
    // The crate ends at z = -14, so the probe beside it at -15 is clear of the eroded strip. The
    // probes for skipped colliders lie inside their footprints, where a baked box would have left
    // a hole.
    const Probe probes[] = {
        {"crate roof", Vector3(-12, 2, -12), true},     {"beside the crate", Vector3(-12, 0, -15), true},
        {"crate footprint", Vector3(-12, 0, -12), false}, {"kiosk roof", Vector3(12, 2, -12), false},
        {"kiosk footprint", Vector3(12, 0, -12), false}, {"under the ball", Vector3(-12, 0, 12), false},
        {"ball top", Vector3(-12, 3, 12), false},        {"under the post", Vector3(12, 0, 12), false},
        {"trigger", Vector3(0, 0, 8), true},             {"disabled", Vector3(0, 0, -8), true},
        {"inactive", Vector3(8, 0, 0), true},            {"barrel", Vector3(-8, 0, 0), true},
        {"bot body", Vector3(0, 0, 14), true},           {"deck", Vector3(0, 3, 0), true},
        {"under the deck", Vector3(0, 0, 0), true},      {"far floor", Vector3(100, 0, 0), false},
    };
    for (const Probe& p : probes) EXPECT_EQ(OnMesh(p.at), p.mesh) << p.what;
}

TEST(NavSurfaceTest, AgentInTheLevelWalksAroundAColliderWall) {
    World world;
    Level level(world, "Level");
    // 24 m wide, so its ends are at x = -12 and 12, and the straight line from z = -6 to 6 runs
    // into it.
    Box(*level.root, "wall", Vector3(0, 1.5f, 0), Vector3(24, 3, 1)).gameObject().AddComponent<NavMeshObstacle>();
    GameObject& bot = GameObject::CreateIn(level.scene, "bot");
    bot.transform().SetPosition(Vector3(0, 0, -6));
    NavMeshAgent& agent = bot.AddComponent<NavMeshAgent>();
    // No frame has been stepped yet: placing the agent is enough to get the surface baked.
    ASSERT_TRUE(agent.isOnNavMesh());
    ASSERT_TRUE(agent.SetDestination(Vector3(0, 0, 6)));
    // Largest sideways distance reached, as an absolute value because the agent may pass either
    // end of the wall.
    float widest = 0;
    for (int i = 0; i < 60 * 20 && (agent.pathPending() || agent.hasPath()); ++i) {
        world.Step();
        widest = std::max(widest, std::fabs(agent.transform().position().x));
    }
    // The loop also ends after 1200 steps; a path that is gone means the agent arrived and didn't
    // just run out of time.
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_GT(widest, 12.0f);
    const Vector3 p = agent.transform().position();
    EXPECT_LT(Vector3::Distance(Vector3(p.x, 0, p.z), Vector3(0, 0, 6)), 0.1f);
}

TEST(NavSurfaceTest, UnloadingTheSceneDropsItsMesh) {
    World world;
    Level level(world, "Level");
    NavMeshSystem& nav = world.System<NavMeshSystem>();
    // A kept-alive agent standing on the level.
    GameObject& hero = GameObject::CreateIn(world.persistentScene(), "companion");
    hero.transform().SetPosition(Vector3(3, 0, 3));
    NavMeshAgent& agent = hero.AddComponent<NavMeshAgent>();
    ASSERT_TRUE(agent.isOnNavMesh());
    ASSERT_TRUE(agent.SetDestination(Vector3(-10, 0, 3)));
    // Long enough to be on the way but far from done with a 13 m walk, so the unload hits a moving
    // agent.
    world.StepFrames(5);
    ASSERT_EQ(nav.navMeshCount(), 1);

    world.UnloadSceneNow(level.scene);
    EXPECT_EQ(nav.navMeshCount(), 0);
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.hasPath());
    EXPECT_FALSE(OnMesh(Vector3(3, 0, 3)));
    const Vector3 left = hero.transform().position();
    world.StepFrames(5);
    // Without a mesh the agent must stay exactly where it was, neither finishing its walk nor
    // being reset.
    EXPECT_EQ(hero.transform().position(), left);

    // The next level's mesh takes the waiting agent on.
    Level next(world, "Next");
    // A single frame must both bake the new surface and put the waiting agent on it.
    world.Step();
    EXPECT_EQ(nav.navMeshCount(), 1);
    EXPECT_TRUE(agent.isOnNavMesh());
}

TEST(NavSurfaceTest, DisablingRemovesTheMeshAndRebakeFollowsTheGeometry) {
    World world;
    Level level(world, "Level");
    NavMeshSystem& nav = world.System<NavMeshSystem>();
    world.Step();  // the frame bakes the waiting surface
    ASSERT_EQ(nav.navMeshCount(), 1);
    // Disabling takes the mesh out of the system but keeps the baked data, so enabling adds it
    // back at once, with no step in between.
    level.surface->SetEnabled(false);
    EXPECT_EQ(nav.navMeshCount(), 0);
    EXPECT_FALSE(OnMesh(Vector3(0, 0, 0)));
    EXPECT_TRUE(level.surface->hasNavMesh());  // kept for re-enabling
    level.surface->SetEnabled(true);
    EXPECT_EQ(nav.navMeshCount(), 1);
    EXPECT_TRUE(OnMesh(Vector3(0, 0, 0)));

    // New geometry shows after an explicit bake only.
    Box(*level.root, "block", Vector3(0, 1, 0), Vector3(6, 2, 6)).gameObject().AddComponent<NavMeshObstacle>();
    EXPECT_TRUE(OnMesh(Vector3(0, 0, 0)));
    // The result counts the surfaces baked, here the scene's only one.
    EXPECT_EQ(nav.Bake(level.scene), 1);
    EXPECT_FALSE(OnMesh(Vector3(0, 0, 0)));
    // A rebake replaces the old mesh; a count of 2 would mean that the outdated one was still
    // answering queries.
    EXPECT_EQ(nav.navMeshCount(), 1);
}

TEST(NavSurfaceTest, BadSettingsAreReportedAndBakeNothing) {
    World world;
    // Capturing starts before the level exists, so the count below covers every error of the test.
    LogCapture log;
    Level level(world, "Level");
    NavMeshBuildSettings s;
    s.cellSize = -1;
    // Set before anything asks for the mesh, so the first bake already sees the bad value.
    level.surface->SetSettings(s);
    GameObject& bot = GameObject::CreateIn(level.scene, "bot");
    NavMeshAgent& agent = bot.AddComponent<NavMeshAgent>();
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(level.surface->hasNavMesh());
    EXPECT_NE(level.surface->lastError().find("cellSize"), std::string::npos);
    // The message names the object that carries the surface, so a faulty level can be found from
    // the log.
    EXPECT_TRUE(log.Contains("Level root"));
    world.StepFrames(3);  // not retried every frame
    // One error in total: a failed bake is remembered, and waiting frames don't repeat it.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);

    s.cellSize = 0.2f;
    level.surface->SetSettings(s);
    EXPECT_TRUE(level.surface->BuildNavMesh());
    // The agent that found no mesh earlier is taken on by the build itself, without a frame.
    EXPECT_TRUE(agent.isOnNavMesh());
}

TEST(NavSurfaceTest, TypeTablesReadTheSettings) {
    // A local registry keeps these registrations out of the global one.
    TypeRegistry registry;
    RegisterCoreTypes(registry);
    RegisterNavTypes(registry);
    World world;
    GameObject& go = GameObject::Create("agent");
    NavMeshAgent& agent = go.AddComponent<NavMeshAgent>();
    NavMeshSurface& surface = go.AddComponent<NavMeshSurface>();
    ASSERT_NE(registry.Find("NavMeshObstacle"), nullptr);

    struct Case {
        const char* type;
        const char* field;
        Json value;
        std::function<bool()> check;
    };
    // The numbers are exactly representable as floats, so the checks can compare with == after the
    // trip through JSON. A value such as 0.1 would need more care.
    const Case cases[] = {
        {"NavMeshAgent", "speed", 5.5, [&] { return agent.speed() == 5.5f; }},
        {"NavMeshAgent", "angularSpeed", 240, [&] { return agent.angularSpeed() == 240.0f; }},
        {"NavMeshAgent", "acceleration", 12, [&] { return agent.acceleration() == 12.0f; }},
        {"NavMeshAgent", "stoppingDistance", 1.5, [&] { return agent.stoppingDistance() == 1.5f; }},
        {"NavMeshAgent", "radius", 0.75, [&] { return agent.radius() == 0.75f; }},
        {"NavMeshAgent", "height", 1.5, [&] { return agent.height() == 1.5f; }},
        {"NavMeshAgent", "updatePosition", false, [&] { return !agent.updatePosition(); }},
        {"NavMeshAgent", "updateRotation", false, [&] { return !agent.updateRotation(); }},
        {"NavMeshSurface", "agentRadius", 0.25, [&] { return surface.settings().agentRadius == 0.25f; }},
        {"NavMeshSurface", "agentHeight", 1.5, [&] { return surface.settings().agentHeight == 1.5f; }},
        {"NavMeshSurface", "agentMaxClimb", 0.5, [&] { return surface.settings().agentMaxClimb == 0.5f; }},
        {"NavMeshSurface", "agentMaxSlope", 30, [&] { return surface.settings().agentMaxSlope == 30.0f; }},
        {"NavMeshSurface", "cellSize", 0.25, [&] { return surface.settings().cellSize == 0.25f; }},
        {"NavMeshSurface", "cellHeight", 0.125, [&] { return surface.settings().cellHeight == 0.125f; }},
    };
    for (const Case& c : cases) {
        const TypeInfo* t = registry.Find(c.type);
        ASSERT_NE(t, nullptr) << c.type;
        const FieldInfo* f = t->FindField(c.field);
        ASSERT_NE(f, nullptr) << c.field;
        // The cast gives both branches a common type; pointers to two unrelated component classes
        // would not compile here.
        Object* target = std::string_view(c.type) == "NavMeshAgent" ? static_cast<Object*>(&agent) : &surface;
        LoadContext ctx("test");
        // selfOf turns the Object pointer into the one the field's reader expects. The context is
        // new for each case, so its error text belongs to this field alone.
        ASSERT_TRUE(f->read(t->selfOf(target), c.value, ctx)) << c.field << ": " << ctx.ErrorText();
        EXPECT_TRUE(c.check()) << c.field;
    }
}

}  // namespace
}  // namespace sky
