// The engine on the city workload (physics, crowd, per-frame dispatch; no
// game code): a 200 x 200 m ground, 36 static 10 m blocks on a 30 m grid,
// N dynamic 1 m boxes (mass 1) dropped from 2-22 m, M agents (capsule,
// kinematic body, NavMeshAgent at 4 m/s) each patrolling to random points of
// the mesh and taking a new one within 0.5 m, 2,000 objects with an Update,
// one 20 ms fixed step a frame, headless.
//
// BM_CityWorkload/N/M steps two worlds in lock step, each frame timed on its
// own so a busy machine slows both alike: the engine city (the reported
// time) and the identical workload written directly on Bullet and
// DetourCrowd (same parameters, same random targets, same avoidance level);
// overhead_pct is what the engine adds over those libraries. per_agent_us is
// the frame less the N/0 frame (measured first in the same run), over M.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/SeededRandom.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBaker.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"

namespace sky {
namespace {

// Builds one seeded plan on first use (blocks, boxes, baked mesh, patrol points) and raises two
// worlds from it, one of engine objects and one of bare Bullet bodies with a DetourCrowd. Both
// read the same constant plan and number their agents alike, so agent i heads for the same point
// on leg k in each. A case checks the plan, builds and warms up both worlds, times one Frame() of
// each in turn and reports medians. The agentless engine median is kept for later cases, so case
// order matters. A change to sizes, speeds or targets has to reach both cities.
constexpr float kDt = 0.02f;
constexpr float kGround = 200.0f;
constexpr int kBlocksPerSide = 6;
constexpr float kBlockPitch = 30.0f;
constexpr float kBlockSize = 10.0f;
constexpr float kBoxSize = 1.0f;
constexpr int kTickers = 2000;
constexpr float kAgentSpeed = 4.0f;
constexpr float kAgentRadius = 0.5f;
constexpr float kAgentHeight = 2.0f;
// An agent covers 4 m/s * 0.02 s = 0.08 m a frame, so it cannot step over this range between two
// checks.
constexpr float kNewTargetWithin = 0.5f;
// 250 frames are 5 s of game time; a free fall from 22 m takes about 2.1 s, which leaves the boxes
// time to settle before timing starts.
constexpr int kWarmUpFrames = 250;  // boxes landed, agents under way
constexpr int kTargetPoints = 8192;

// ---- What both worlds are made of -----------------------------------------------

struct NavMeshFree {
    // Detour objects come from Detour's own allocator, so the smart pointers must hand them back
    // through its free functions, not delete.
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
struct QueryFree {
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};
struct CrowdFree {
    void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
};

// A Detour mesh of one baked tile, as a program using Detour directly makes it.
std::unique_ptr<dtNavMesh, NavMeshFree> MeshOf(const NavMeshData& data) {
    std::unique_ptr<dtNavMesh, NavMeshFree> mesh(dtAllocNavMesh());
    // The mesh needs a copy of its own: Detour writes links into the tile data and, with
    // DT_TILE_FREE_DATA, frees it through dtFree, hence dtAlloc here. The plan's tile stays
    // unchanged for the next caller.
    auto* copy = static_cast<unsigned char*>(dtAlloc(data.tile().size(), DT_ALLOC_PERM));
    std::memcpy(copy, data.tile().data(), data.tile().size());
    if (dtStatusFailed(mesh->init(copy, static_cast<int>(data.tile().size()), DT_TILE_FREE_DATA))) {
        // Ownership passes to the mesh only when init succeeds, so on failure the copy is released
        // here and the caller gets null.
        dtFree(copy);
        return nullptr;
    }
    return mesh;
}

// Detour draws its random points through a plain function.
SeededRandom g_pointRandom(5);
float PointRandom() { return static_cast<float>(g_pointRandom.NextDouble()); }

struct CityPlan {
    std::vector<Vector3> blocks;  // centres
    struct Box {
        Vector3 at;
        float yaw;
    };
    std::vector<Box> boxes;       // the most any case drops
    NavMeshData mesh;
    std::vector<Vector3> points;  // random points of the street level
    // Set at the very end of the constructor; an early return leaves it false and the lists
    // possibly short or empty, so check it before using boxes or points.
    bool ok = false;

    CityPlan() {
        // Centres the grid on the origin: -30 * 5 * 0.5 = -75, giving block centres at -75, -45,
        // -15, 15, 45 and 75 on both axes.
        const float first = -kBlockPitch * (kBlocksPerSide - 1) * 0.5f;
        NavMeshGeometry g;
        // The same full sizes and centres are used for the colliders in both cities, so the mesh
        // agrees with what the physics sees. The ground's centre is half its thickness down, which
        // puts its top at y = 0.
        g.AddBox(Matrix4x4::identity(), Vector3(0, -0.5f, 0), Vector3(kGround, 1, kGround));
        for (int i = 0; i < kBlocksPerSide; ++i)
            for (int k = 0; k < kBlocksPerSide; ++k) {
                blocks.push_back(Vector3(first + kBlockPitch * i, kBlockSize * 0.5f, first + kBlockPitch * k));
                g.AddBox(Matrix4x4::identity(), blocks.back(), Vector3(kBlockSize, kBlockSize, kBlockSize));
            }
        std::string error;
        if (!NavMeshBaker::Bake(g, {}, mesh, error)) return;

        SeededRandom rng(11);
        auto between = [&](float lo, float hi) { return lo + (hi - lo) * static_cast<float>(rng.NextDouble()); };
        // Keeps box centres 2 m inside the ground's edge, within -98 to 98.
        const float edge = kGround * 0.5f - 2.0f;
        // Both cities index this list by box number, so a case with more than 1,000 boxes needs a
        // larger count here.
        for (int i = 0; i < 1000; ++i)
            boxes.push_back({Vector3(between(-edge, edge), between(2, 22), between(-edge, edge)), between(0, 90)});

        auto detour = MeshOf(mesh);
        std::unique_ptr<dtNavMeshQuery, QueryFree> query(dtAllocNavMeshQuery());
        if (!detour || dtStatusFailed(query->init(detour.get(), 2048))) return;
        dtQueryFilter filter;
        while (static_cast<int>(points.size()) < kTargetPoints) {
            dtPolyRef ref = 0;
            float p[3];
            if (dtStatusFailed(query->findRandomPoint(&filter, PointRandom, &ref, p))) return;
            // Street level is near y = 0 and the roofs are at 10 m, so 1 m separates them.
            // Rejected points are not counted; the loop goes on until all 8,192 are found.
            if (p[1] < 1.0f) points.push_back(Vector3(p[0], p[1], p[2]));  // not a block's roof
        }
        ok = true;
    }
    // Agent i's k-th patrol point; leg 0 is where it starts.
    const Vector3& Point(int agent, int leg) const {
        // Hashing agent and leg gives a repeatable point without storing routes; the unsigned
        // products may wrap. Agent 0 on leg 1 gives h = 40503, h ^ (h >> 15) = 40502, and 40502 %
        // 8192 = point 7734. The modulo needs a non-empty list, which ok guarantees.
        const auto h = static_cast<std::uint32_t>(agent) * 2654435761u + static_cast<std::uint32_t>(leg) * 40503u;
        return points[(h ^ (h >> 15)) % points.size()];
    }
};

const CityPlan& Plan() {
    // Built once, on the first call. The benchmark reads ok before its timed loop, so baking never
    // counts as frame time, and references to points stay valid between cases.
    static const CityPlan plan;
    return plan;
}

// ---- The city on the engine ---------------------------------------------------

class Ticker : public MonoBehaviour {
public:
    float clock = 0;

protected:
    void Update() override { clock += Time::deltaTime(); }
};

class Patroller : public MonoBehaviour {
public:
    // Not owned and not checked for null in Update, so it must be set before the first frame;
    // EngineCity does so right after adding the component.
    NavMeshAgent* agent = nullptr;
    int index = 0;
    int leg = 0;

protected:
    void Update() override {
        // The pending test comes first because the remaining distance says nothing about the new
        // target until its path is there. BareCity::Frame applies the same rule with Pending and
        // LeftAlongPath.
        if (!agent->pathPending() && agent->remainingDistance() <= kNewTargetWithin)
            agent->SetDestination(Plan().Point(index, ++leg));
    }
};

struct EngineCity {
    World world;

    EngineCity(int boxes, int agents) {
        world.SetFrameDelta(kDt);
        world.CreateScene("City");
        world.System<NavMeshSystem>().AddNavMeshData(Plan().mesh);
        GameObject& ground = GameObject::Create("ground");
        ground.transform().SetPosition(Vector3(0, -0.5f, 0));
        ground.AddComponent<BoxCollider>().SetSize(Vector3(kGround, 1, kGround));
        for (const Vector3& b : Plan().blocks) {
            GameObject& go = GameObject::Create("block");
            go.transform().SetPosition(b);
            go.AddComponent<BoxCollider>().SetSize(Vector3(kBlockSize, kBlockSize, kBlockSize));
        }
        for (int i = 0; i < boxes; ++i) {
            const CityPlan::Box& b = Plan().boxes[static_cast<std::size_t>(i)];
            GameObject& go = GameObject::Create("box");
            go.transform().SetPositionAndRotation(b.at, Quaternion::Euler(0, b.yaw, 0));
            go.AddComponent<BoxCollider>().SetSize(Vector3(kBoxSize, kBoxSize, kBoxSize));
            go.AddComponent<Rigidbody>().SetMass(1);
        }
        for (int i = 0; i < agents; ++i) {
            GameObject& go = GameObject::Create("agent");
            go.transform().SetPosition(Plan().Point(i, 0));
            auto& capsule = go.AddComponent<CapsuleCollider>();
            capsule.SetRadius(kAgentRadius);
            capsule.SetHeight(kAgentHeight);
            // The agent's position is at its feet, so the capsule's centre is raised by half its
            // height, 1 m.
            capsule.SetCenter(Vector3(0, kAgentHeight * 0.5f, 0));
            go.AddComponent<Rigidbody>().SetIsKinematic(true);
            auto& agent = go.AddComponent<NavMeshAgent>();
            agent.SetSpeed(kAgentSpeed);
            agent.SetRadius(kAgentRadius);
            agent.SetHeight(kAgentHeight);
            auto& patrol = go.AddComponent<Patroller>();
            patrol.agent = &agent;
            patrol.index = i;
            // Leg 0 was the starting place, so the first target is leg 1; BareCity starts its legs
            // at 1 to match.
            agent.SetDestination(Plan().Point(i, ++patrol.leg));
        }
        for (int i = 0; i < kTickers; ++i) GameObject::Create("ticker").AddComponent<Ticker>();
    }
    void Frame() { world.Step(); }
    // The benchmark compares this with the number asked for, so a case with missing agents is
    // skipped instead of looking fast.
    int placed() { return world.System<NavMeshSystem>().agentCount(); }
};

// ---- The same city on Bullet and DetourCrowd directly ------------------------------

// What the engine sets for an agent at the default avoidance level (keep in
// step with NavCrowd's table and NavMeshAgent's crowd parameters).
dtObstacleAvoidanceParams DefaultAvoidance() {
    dtObstacleAvoidanceParams p{};
    p.velBias = 0.5f;
    p.weightDesVel = 2.0f;
    p.weightCurVel = 0.75f;
    p.weightSide = 0.75f;
    p.weightToi = 2.5f;
    p.horizTime = 2.5f;
    p.gridSize = 33;
    p.adaptiveDivs = 5;
    p.adaptiveRings = 2;
    p.adaptiveDepth = 2;
    return p;
}

dtCrowdAgentParams AgentParams(bool avoid) {
    // Zeroing also selects avoidance type 0, the slot that BareCity fills with DefaultAvoidance().
    dtCrowdAgentParams p{};
    p.radius = kAgentRadius;
    p.height = kAgentHeight;
    p.maxAcceleration = 8.0f;
    p.maxSpeed = kAgentSpeed;
    p.collisionQueryRange = kAgentRadius * 12.0f;
    p.pathOptimizationRange = kAgentRadius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    // Only this flag differs between the two variants, so switching an agent over leaves its
    // speed, separation and path handling alone.
    if (avoid) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    return p;
}

// The program's own objects, one allocation each, updated through a virtual
// call as the engine's components are.
struct BareObject {
    virtual ~BareObject() = default;
    virtual void Update(float dt) = 0;
};
struct BareTicker final : BareObject {
    float clock = 0;
    void Update(float dt) override { clock += dt; }
};

struct BareCity {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    // Plain pointers into bodies, which owns them; they survive growth of that vector because each
    // body has its own allocation.
    std::vector<btRigidBody*> agentBodies;
    // The leg each agent is walking. Entry i here, in agentBodies and in approaching belongs to
    // crowd agent i, so all of them must be filled in the same order.
    std::vector<int> legs;
    // True while an agent's avoidance is off. It starts false because agents are added with
    // AgentParams(true), and must change together with the crowd's parameters.
    std::vector<bool> approaching;
    std::vector<std::unique_ptr<BareObject>> tickers;
    std::unique_ptr<dtNavMesh, NavMeshFree> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryFree> query;
    std::unique_ptr<dtCrowd, CrowdFree> crowd;
    dtQueryFilter filter;

    btRigidBody& Add(std::unique_ptr<btCollisionShape> shape, const btTransform& pose, float mass) {
        btVector3 inertia(0, 0, 0);
        // Mass 0 makes a static body in Bullet, which needs no inertia; the ground, the blocks and
        // the agents' capsules come through here that way.
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        // With no motion state, Bullet takes the starting pose from the construction info, and
        // Frame() later writes agent poses straight to the body.
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
        info.m_startWorldTransform = pose;
        info.m_friction = 0.6f;
        auto body = std::make_unique<btRigidBody>(info);
        shapes.push_back(std::move(shape));
        world.addRigidBody(body.get());
        bodies.push_back(std::move(body));
        return *bodies.back();
    }
    static btTransform At(const Vector3& p, float yaw = 0) {
        btTransform t;
        t.setIdentity();
        t.setOrigin(btVector3(p.x, p.y, p.z));
        t.setRotation(btQuaternion(btVector3(0, 1, 0), yaw * SIMD_RADS_PER_DEG));
        return t;
    }
    // Moves the target on to the nearest mesh point, as the engine does.
    bool Request(int i, const Vector3& to) {
        const float p[3] = {to.x, to.y, to.z};
        const float ext[3] = {2, 2, 2};
        dtPolyRef ref = 0;
        float nearest[3];
        // Detour reports success even when no polygon lies within the 2 m search extents, leaving
        // ref at 0, so both have to be checked.
        if (dtStatusFailed(query->findNearestPoly(p, ext, &filter, &ref, nearest)) || !ref) return false;
        return crowd->requestMoveTarget(i, ref, nearest);
    }

    BareCity(int boxes, int agents) {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Bullet then refreshes bounds for active bodies only, so static blocks and sleeping boxes
        // drop out of that pass.
        world.setForceUpdateAllAabbs(false);
        Add(std::make_unique<btBoxShape>(btVector3(kGround, 1, kGround) * 0.5f), At(Vector3(0, -0.5f, 0)), 0);
        for (const Vector3& b : Plan().blocks)
            Add(std::make_unique<btBoxShape>(btVector3(kBlockSize, kBlockSize, kBlockSize) * 0.5f), At(b), 0);
        // Bullet scales spin by (1 - damping)^dt each step. This value makes the factor 1 / (1 +
        // 0.05 * 0.02) = 1 / 1.001 a frame; the damping itself comes to about 0.049.
        const float angularDamping = 1.0f - std::pow(1.0f + 0.05f * kDt, -1.0f / kDt);
        for (int i = 0; i < boxes; ++i) {
            const CityPlan::Box& b = Plan().boxes[static_cast<std::size_t>(i)];
            btRigidBody& rb = Add(std::make_unique<btBoxShape>(btVector3(kBoxSize, kBoxSize, kBoxSize) * 0.5f),
                                  At(b.at, b.yaw), 1);
            rb.setDamping(0, angularDamping);
        }
        mesh = MeshOf(Plan().mesh);
        query.reset(dtAllocNavMeshQuery());
        query->init(mesh.get(), 2048);
        crowd.reset(dtAllocCrowd());
        // The agentless cases still get a crowd with one slot, so Frame() can update it without a
        // special case.
        crowd->init(std::max(agents, 1), 2.0f, mesh.get());
        const dtObstacleAvoidanceParams avoidance = DefaultAvoidance();
        crowd->setObstacleAvoidanceParams(0, &avoidance);
        const dtCrowdAgentParams params = AgentParams(true);
        for (int i = 0; i < agents; ++i) {
            const Vector3& at = Plan().Point(i, 0);
            const float p[3] = {at.x, at.y, at.z};
            crowd->addAgent(p, &params);
            // Bullet's capsule height leaves out the two round ends: 2 - 2 * 0.5 = 1 m of cylinder
            // for an agent 2 m tall.
            btRigidBody& rb = Add(std::make_unique<btCapsuleShape>(kAgentRadius, kAgentHeight - 2 * kAgentRadius),
                                  At(at + Vector3(0, kAgentHeight * 0.5f, 0)), 0);
            rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            // Bullet puts a mass-0 body to sleep when it is added. Keeping this one active lets
            // its bounds follow the agent, since inactive bodies are not refreshed.
            rb.setActivationState(DISABLE_DEACTIVATION);
            agentBodies.push_back(&rb);
            legs.push_back(1);
            approaching.push_back(false);
            Request(i, Plan().Point(i, 1));
        }
        for (int i = 0; i < kTickers; ++i) tickers.push_back(std::make_unique<BareTicker>());
    }

    static bool Pending(const dtCrowdAgent& a) {
        // In these three states the search for the new target is unfinished and the corridor may
        // still end near the old one; measuring it then could make the agent skip legs.
        return a.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
               a.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
               a.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
    }
    float LeftAlongPath(const dtCrowdAgent& a) const {
        float straight[256 * 3];
        int corners = 0;
        const dtPathCorridor& c = a.corridor;
        // Pulls the whole corridor straight and adds up its corners, so a target behind a block
        // counts with the way round it. If that yields nothing, the direct distance stands in.
        if (dtStatusFailed(query->findStraightPath(a.npos, c.getTarget(), c.getPath(), c.getPathCount(), straight,
                                                   nullptr, nullptr, &corners, 256)) ||
            corners == 0)
            return dtVdist(a.npos, c.getTarget());
        float d = dtVdist(a.npos, straight);
        for (int k = 1; k < corners; ++k) d += dtVdist(straight + (k - 1) * 3, straight + k * 3);
        return d;
    }
    float LeftAlongCorners(const dtCrowdAgent& a) const {
        float d = 0;
        const float* prev = a.npos;
        // Covers just the next few corners the crowd keeps, so it is the distance to the target
        // only if the last corner carries the end flag; Frame() tests that first.
        for (int k = 0; k < a.ncorners; ++k) {
            d += dtVdist(prev, a.cornerVerts + k * 3);
            prev = a.cornerVerts + k * 3;
        }
        return d;
    }

    void Frame() {
        // Zero substeps makes Bullet advance exactly once by the given time instead of saving up
        // fractions for fixed steps.
        world.stepSimulation(kDt, 0, kDt);
        for (const auto& t : tickers) t->Update(kDt);
        const int n = static_cast<int>(agentBodies.size());
        for (int i = 0; i < n; ++i) {
            const dtCrowdAgent& a = *crowd->getAgent(i);
            // The leg advances even if Request finds no polygon; the old target then stays and the
            // next frame tries the following point.
            if (!Pending(a) && LeftAlongPath(a) <= kNewTargetWithin) Request(i, Plan().Point(i, ++legs[i]));
        }
        // New targets go in before this call so that it can start on them in the same frame; poses
        // are copied out after it, and the physics meets them in the next frame's step.
        crowd->update(kDt, nullptr);
        for (int i = 0; i < n; ++i) {
            const dtCrowdAgent& a = *crowd->getAgent(i);
            // Facing the way it walks, turning at 120 degrees a second.
            btTransform pose = agentBodies[i]->getWorldTransform();
            const float vx = a.vel[0], vz = a.vel[2];
            // Below 0.1 m/s (0.01 is the square) the direction is mostly noise, so the body keeps
            // its last heading.
            if (vx * vx + vz * vz > 0.01f) {
                const btQuaternion want(btVector3(0, 1, 0), std::atan2(vx, vz));
                const btQuaternion have = pose.getRotation();
                const float angle = have.angleShortestPath(want);
                const float step = 120.0f * SIMD_RADS_PER_DEG * kDt;
                // One frame allows 120 * 0.02 = 2.4 degrees. A 90 degree turn starts with slerp at
                // 2.4 / 90 = 0.027 and takes 38 frames. An angle of 0 takes the first branch, so
                // the division never sees it.
                pose.setRotation(angle <= step ? want : have.slerp(want, step / angle));
            }
            pose.setOrigin(btVector3(a.npos[0], a.npos[1] + kAgentHeight * 0.5f, a.npos[2]));
            agentBodies[i]->setWorldTransform(pose);
            // Bullet derives a kinematic body's velocity from the gap between these two
            // transforms; setting both makes it zero.
            agentBodies[i]->setInterpolationWorldTransform(pose);
            // Within two radii of the end: straight in, no avoidance sampling.
            const bool endInSight = a.ncorners > 0 && (a.cornerFlags[a.ncorners - 1] & DT_STRAIGHTPATH_END);
            const bool approach = a.targetState == DT_CROWDAGENT_TARGET_VALID && endInSight &&
                                  LeftAlongCorners(a) <= 2 * kAgentRadius;
            // Parameters are sent only when the state flips, not every frame. A new target clears
            // approach, which turns avoidance back on.
            if (approach != approaching[i]) {
                approaching[i] = approach;
                const dtCrowdAgentParams p = AgentParams(!approach);
                crowd->updateAgentParameters(i, &p);
            }
        }
    }
};

// ---- The benchmark --------------------------------------------------------------

double Median(std::vector<double>& v) {
    // Reorders the caller's list and needs at least one entry. For an even count it takes the
    // upper middle: 1, 2, 3, 4 gives 3.
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

void BM_CityWorkload(benchmark::State& state) {
    if (!Plan().ok) {
        state.SkipWithError("city mesh not baked");
        return;
    }
    const int boxes = static_cast<int>(state.range(0));
    const int agents = static_cast<int>(state.range(1));
    EngineCity engine(boxes, agents);
    BareCity bare(boxes, agents);
    if (engine.placed() != agents) {
        state.SkipWithError("agents not placed");
        return;
    }
    for (int i = 0; i < kWarmUpFrames; ++i) {
        engine.Frame();
        bare.Frame();
    }
    using Clock = std::chrono::steady_clock;
    auto us = [](Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::micro>(b - a).count(); };
    std::vector<double> engineTimes, bareTimes;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        engine.Frame();
        const auto t1 = Clock::now();
        bare.Frame();
        const auto t2 = Clock::now();
        // Seconds, and the engine's share only; the bare frame runs inside the same iteration but
        // stays out of the reported time.
        state.SetIterationTime(us(t0, t1) * 1e-6);
        engineTimes.push_back(us(t0, t1));
        bareTimes.push_back(us(t1, t2));
    }
    const double e = Median(engineTimes), b = Median(bareTimes);
    state.counters["engine_us"] = e;
    state.counters["bare_us"] = b;
    // For example, 1,100 us against 1,000 us gives 10 percent; a negative figure means the
    // engine's frame was the shorter.
    state.counters["overhead_pct"] = (e / b - 1.0) * 100.0;
    // Outlives the single run, since each case is a separate call. With no agentless case for the
    // same box count, as for 1000/50, per_agent_us is left out.
    static std::map<int, double> agentless;  // engine frame of N/0, by N
    if (agents == 0) agentless[boxes] = e;
    else if (auto it = agentless.find(boxes); it != agentless.end())
        state.counters["per_agent_us"] = (e - it->second) / agents;
    int awake = 0, bareAwake = 0;
    // Positive inverse mass picks out the dropped boxes; agents have mass 0 and would otherwise
    // always count as active. Close figures here and in awake show that both worlds carried a
    // similar physics load.
    for (const auto& b : bare.bodies) bareAwake += b->getInvMass() > 0 && b->isActive() ? 1 : 0;
    engine.world.ForEachGameObject([&](GameObject& go) {
        if (auto* rb = go.GetComponent<Rigidbody>(); rb && !rb->isKinematic() && !rb->IsSleeping()) ++awake;
    }, false);
    state.counters["awake"] = awake;
    state.counters["bare_awake"] = bareAwake;
    state.counters["samples_per_agent"] =
        agents > 0 ? static_cast<double>(engine.world.System<NavMeshSystem>().avoidanceSampleCount()) / agents : 0.0;
}
// The 300/0 case has to stay ahead of the other 300 cases, which subtract its frame. Manual time
// is what makes the library use the value given to SetIterationTime.
BENCHMARK(BM_CityWorkload)
    ->Args({300, 0})
    ->Args({300, 50})
    ->Args({300, 200})
    ->Args({300, 500})
    ->Args({300, 1000})
    ->Args({1000, 50})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sky

BENCHMARK_MAIN();
