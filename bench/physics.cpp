// Physics frame cost: 300 bodies in a small city of 36 static blocks with 50
// kinematic agents walking the streets, stepped through the world (sync,
// step, write-back, contact buffering and dispatch to a script on every body),
// the same bodies in a bare Bullet world, and a sphere cast among them.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/World.h"
#include "engine/math/SeededRandom.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace sky {
namespace {

constexpr int kBlocks = 6;           // 6 x 6 blocks
constexpr float kPitch = 16.0f;      // block + street
constexpr float kBlockSize = 8.0f;
constexpr int kBodies = 300;
constexpr int kAgents = 50;
constexpr float kDt = 0.02f;

// Where things are: the same numbers for the engine scene and the bare Bullet world.
struct CityLayout {
    // Sizes are full edge lengths; the bare world halves them, because Bullet's box shape takes
    // half extents.
    struct Block {
        Vector3 center, size;
    };
    struct Prop {
        int kind;  // 0 box, 1 ball, 2 capsule
        Vector3 at;
    };
    struct Agent {
        Vector3 start, direction;
    };
    std::vector<Block> blocks;
    std::vector<Prop> props;
    std::vector<Agent> agents;

    // All draws come from one generator in a fixed order: block heights, props, agents. An extra
    // draw anywhere moves everything after it, and results can no longer be compared with earlier
    // ones. Block centres run from -40 to 40 in steps of 16, which leaves streets 8 m wide.
    CityLayout() {
        SeededRandom rng(7);
        const float half = (kBlocks - 1) * kPitch * 0.5f;
        for (int i = 0; i < kBlocks; ++i)
            for (int k = 0; k < kBlocks; ++k) {
                // A draw of 0.5 gives a height of 13 m and a centre at 6.5, so the block's base
                // rests at y 0.
                const float h = 6.0f + 14.0f * static_cast<float>(rng.NextDouble());
                blocks.push_back({Vector3(i * kPitch - half, h * 0.5f, k * kPitch - half), Vector3(kBlockSize, h, kBlockSize)});
            }
        // Props in the streets (between blocks), a little above the ground.
        for (int n = 0; n < kBodies; ++n) {
            const int street = n % kBlocks;
            const float along = (static_cast<float>(rng.NextDouble()) - 0.5f) * kBlocks * kPitch;
            // The middle of street 0 is -2.5 * 16 + 8 = -32, halfway between the blocks at -40 and
            // -24. The draw moves the prop at most 2 m from there, clear of the walls 4 m away.
            // Street 5 lies at 48, outside the last row of blocks.
            const float across = (street - (kBlocks - 1) * 0.5f) * kPitch + kPitch * 0.5f + (static_cast<float>(rng.NextDouble()) - 0.5f) * 4.0f;
            const Vector3 at = (n % 2) ? Vector3(across, 0.6f + static_cast<float>(rng.NextDouble()), along) : Vector3(along, 0.6f + static_cast<float>(rng.NextDouble()), across);
            // The remainder deals the three shapes out evenly, 100 of each.
            props.push_back({n % 3, at});
        }
        for (int n = 0; n < kAgents; ++n) {
            const int street = n % kBlocks;
            const float across = (street - (kBlocks - 1) * 0.5f) * kPitch + kPitch * 0.5f;
            const float along = (static_cast<float>(rng.NextDouble()) - 0.5f) * kBlocks * kPitch;
            // Even agents walk along z, while even props are strewn along x. As both take their
            // street from n % 6, agents and props start on different street lines, which meet at
            // the crossings.
            const bool alongZ = n % 2 == 0;
            agents.push_back({alongZ ? Vector3(across, 1, along) : Vector3(along, 1, across),
                              alongZ ? Vector3(0, 0, 1) : Vector3(1, 0, 0)});
        }
    }
    // Agent position after `step` steps: back and forth along its street at 1.5 m/s.
    Vector3 AgentAt(const Agent& a, int step) const {
        // The value is a distance in metres, 0.03 per step, folded into a there-and-back movement
        // over 96 m. Step 0 lies 48 m behind the start, step 1600 passes the start, step 3200
        // turns round 48 m beyond it, and step 6400 begins again. An agent that starts at 40 thus
        // walks between -8 and 88, still on the ground, which reaches to 100.
        const float t = step * kDt * 1.5f;
        const float span = kBlocks * kPitch;
        const float offset = std::fmod(t, 2 * span);
        const float travel = offset < span ? offset : 2 * span - offset;
        return a.start + a.direction * (travel - span * 0.5f);
    }
    // Every step some props get a kick, so the city never falls asleep.
    static Vector3 KickOf(int prop) { return Vector3(std::sin(prop * 1.3f) * 1.5f, 1.0f, std::cos(prop * 0.7f) * 1.5f); }
};

// Built on the first call and then shared, so both cities read the same blocks, props and paths.
const CityLayout& Layout() {
    static const CityLayout layout;
    return layout;
}

// Counts contact callbacks, as game scripts on props would receive them.
class ContactCounter : public MonoBehaviour {
public:
    int count = 0;

protected:
    // Enter and stay add the number of contact points, while exit adds one for the pair that has
    // parted.
    void OnCollisionEnter(const Collision& c) override { count += c.contactCount(); }
    void OnCollisionStay(const Collision& c) override { count += c.contactCount(); }
    void OnCollisionExit(const Collision&) override { ++count; }
};

struct EngineCity {
    World world;
    // Both lists keep the order of the layout: entry i is the body of layout prop or agent i,
    // which Frame relies on when it picks paths and kicks. They are plain pointers to components
    // that belong to the game objects.
    std::vector<Rigidbody*> props;
    std::vector<Rigidbody*> agents;
    int step = 0;

    EngineCity() {
        world.SetFrameDelta(kDt);
        world.CreateScene("City");
        GameObject& ground = GameObject::Create("ground");
        ground.transform().SetPosition(Vector3(0, -0.5f, 0));
        ground.AddComponent<BoxCollider>().SetSize(Vector3(200, 1, 200));
        for (const auto& b : Layout().blocks) {
            GameObject& go = GameObject::Create("block");
            go.transform().SetPosition(b.center);
            go.AddComponent<BoxCollider>().SetSize(b.size);
        }
        for (const auto& p : Layout().props) {
            GameObject& go = GameObject::Create("prop");
            go.transform().SetPosition(p.at);
            if (p.kind == 0) go.AddComponent<BoxCollider>().SetSize(Vector3(0.8f, 0.8f, 0.8f));
            else if (p.kind == 1) go.AddComponent<SphereCollider>().SetRadius(0.4f);
            else {
                auto& c = go.AddComponent<CapsuleCollider>();
                c.SetRadius(0.3f);
                // The height includes the round ends. Bullet counts only the straight part, so the
                // bare city passes 1.2 - 2 * 0.3 = 0.6 for the same capsule.
                c.SetHeight(1.2f);
            }
            props.push_back(&go.AddComponent<Rigidbody>());
            go.AddComponent<ContactCounter>();
        }
        for (const auto& a : Layout().agents) {
            GameObject& go = GameObject::Create("agent");
            go.transform().SetPosition(a.start);
            auto& c = go.AddComponent<CapsuleCollider>();
            c.SetRadius(0.4f);
            c.SetHeight(2.0f);
            Rigidbody& rb = go.AddComponent<Rigidbody>();
            // Kinematic bodies push the props but are not pushed back, so the agents keep to their
            // computed paths.
            rb.SetIsKinematic(true);
            agents.push_back(&rb);
        }
    }
    void Frame() {
        // The target is the position for step + 1, where the agent should be once this step is
        // done.
        for (std::size_t i = 0; i < agents.size(); ++i)
            agents[i]->MovePosition(Layout().AgentAt(Layout().agents[i], step + 1));
        for (int k = 0; k < 10; ++k) {
            // Ten props are kicked per step in turn: 0 to 9 in step 0, 290 to 299 in step 29, then
            // 0 to 9 again. Each prop gets its kick every 30 steps, or 0.6 s.
            const int i = (step * 10 + k) % kBodies;
            props[i]->AddForce(CityLayout::KickOf(i), ForceMode::Impulse);
        }
        world.Step();
        ++step;
    }
};

struct BareCity {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // The world is constructed from pointers to the four members above, so they have to stay
    // declared before it.
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> statics, props, agents;
    int step = 0;

    // Bullet keeps plain pointers to shapes and bodies, so both are stored in vectors here. The
    // returned reference stays valid while the vectors grow, because only the owning pointers move
    // and not the bodies.
    btRigidBody& Add(std::unique_ptr<btCollisionShape> shape, const Vector3& at, float mass,
                     std::vector<std::unique_ptr<btRigidBody>>& into) {
        btVector3 inertia(0, 0, 0);
        // Mass 0 is Bullet's mark for a body that forces cannot move, and its inertia stays zero.
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        // There is no motion state, so the start position goes in through the construction info,
        // and Frame later sets the agents' transforms directly.
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
        info.m_startWorldTransform.setOrigin(btVector3(at.x, at.y, at.z));
        info.m_friction = 0.6f;
        auto body = std::make_unique<btRigidBody>(info);
        shapes.push_back(std::move(shape));
        world.addRigidBody(body.get());
        into.push_back(std::move(body));
        return *into.back();
    }
    BareCity() {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Half extents of the same 200 x 1 x 200 m ground as in the engine scene.
        Add(std::make_unique<btBoxShape>(btVector3(100, 0.5f, 100)), Vector3(0, -0.5f, 0), 0, statics);
        for (const auto& b : Layout().blocks)
            Add(std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f), b.center, 0, statics);
        for (const auto& p : Layout().props) {
            std::unique_ptr<btCollisionShape> s;
            if (p.kind == 0) s = std::make_unique<btBoxShape>(btVector3(0.4f, 0.4f, 0.4f));
            else if (p.kind == 1) s = std::make_unique<btSphereShape>(0.4f);
            else s = std::make_unique<btCapsuleShape>(0.3f, 0.6f);
            btRigidBody& rb = Add(std::move(s), p.at, 1, props);
            // Bullet multiplies the spin by (1 - damping) ^ dt in each step. This value, about
            // 0.049, makes that factor exactly 1 / (1 + 0.05 * 0.02) = 1 / 1.001, which is a drag
            // of 0.05 applied implicitly. Linear damping stays 0.
            rb.setDamping(0, 1.0f - std::pow(1.0f + 0.05f * kDt, -1.0f / kDt));
        }
        for (const auto& a : Layout().agents) {
            btRigidBody& rb = Add(std::make_unique<btCapsuleShape>(0.4f, 1.2f), a.start, 0, agents);
            rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            // The agents are moved from outside, which does not wake a body, so they must never be
            // put to sleep.
            rb.setActivationState(DISABLE_DEACTIVATION);
        }
    }
    // Has to do the same moves and kicks in the same order as EngineCity::Frame, or the two frame
    // times stop being comparable.
    void Frame() {
        for (std::size_t i = 0; i < agents.size(); ++i) {
            const Vector3 p = Layout().AgentAt(Layout().agents[i], step + 1);
            // Starting from the present transform keeps the rotation and changes only the
            // position.
            btTransform t = agents[i]->getWorldTransform();
            t.setOrigin(btVector3(p.x, p.y, p.z));
            agents[i]->setWorldTransform(t);
        }
        for (int k = 0; k < 10; ++k) {
            const int i = (step * 10 + k) % kBodies;
            const Vector3 kick = CityLayout::KickOf(i);
            // An impulse alone does not wake a sleeping body in Bullet, so the prop is activated
            // first.
            props[i]->activate(true);
            props[i]->applyCentralImpulse(btVector3(kick.x, kick.y, kick.z));
        }
        // With 0 substeps Bullet advances by exactly the time passed in, in one step, with no
        // leftover time carried over and no interpolation.
        world.stepSimulation(kDt, 0, kDt);
        ++step;
    }
};

// Three simulated seconds, in which the props drop to the ground and each is kicked five times, so
// timing starts in a settled, busy city.
constexpr int kWarmUp = 150;

void BM_CityPhysicsFrame(benchmark::State& state) {
    EngineCity city;
    for (int i = 0; i < kWarmUp; ++i) city.Frame();
    for (auto _ : state) city.Frame();
    // Reported to show how much was really simulated: a low count would make the frame look cheap.
    int awake = 0;
    for (const Rigidbody* p : city.props) awake += p->IsSleeping() ? 0 : 1;
    state.counters["awake"] = awake;
}
BENCHMARK(BM_CityPhysicsFrame)->Unit(benchmark::kMicrosecond);

void BM_CityBareBulletFrame(benchmark::State& state) {
    BareCity city;
    for (int i = 0; i < kWarmUp; ++i) city.Frame();
    for (auto _ : state) city.Frame();
    int awake = 0;
    for (const auto& p : city.props) awake += p->isActive() ? 1 : 0;
    state.counters["awake"] = awake;
    state.counters["manifolds"] = city.dispatcher.getNumManifolds();
}
BENCHMARK(BM_CityBareBulletFrame)->Unit(benchmark::kMicrosecond);

// Both worlds stepped in lock step, each frame timed on its own, so a busy
// machine slows both alike: the overhead counter is what our layer adds.
void BM_CityOverheadOverBareBullet(benchmark::State& state) {
    EngineCity engine;
    BareCity bare;
    for (int i = 0; i < kWarmUp; ++i) {
        engine.Frame();
        bare.Frame();
    }
    using Clock = std::chrono::steady_clock;
    std::vector<double> engineTimes, bareTimes;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        engine.Frame();
        // This one reading ends the engine's frame and starts the bare one.
        const auto t1 = Clock::now();
        bare.Frame();
        const auto t2 = Clock::now();
        engineTimes.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        bareTimes.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
    }
    // The median keeps a few stalled frames from shifting the result. Only the middle element is
    // put in place, so the vector is reordered; with an even count the upper of the two middle
    // values is taken. At least one sample is needed.
    auto median = [](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    const double e = median(engineTimes), b = median(bareTimes);
    state.counters["engine_us"] = e;
    state.counters["bare_us"] = b;
    // For example, 150 us against 120 us gives 25 percent.
    state.counters["overhead_pct"] = (e / b - 1.0) * 100.0;
}
BENCHMARK(BM_CityOverheadOverBareBullet)->Unit(benchmark::kMicrosecond);

void BM_SphereCastAmongBodies(benchmark::State& state) {
    EngineCity city;
    for (int i = 0; i < kWarmUp; ++i) city.Frame();
    SeededRandom rng(3);
    std::vector<std::pair<Vector3, Vector3>> casts;
    for (int i = 0; i < 256; ++i) {
        // Aims at the props' starting places in the layout, not at where the warm-up has left
        // them. With 256 casts and 300 props, no prop is used twice.
        const auto& p = Layout().props[static_cast<std::size_t>(i) % Layout().props.size()].at;
        const float a = static_cast<float>(rng.NextDouble()) * 6.2831853f;
        // The cast starts 5 m from the aimed point in a random level direction and heads towards
        // it. At a length of 10 m it passes the point halfway.
        casts.push_back({p + Vector3(0, 0.5f, 0) - Vector3(std::cos(a), 0, std::sin(a)) * 5.0f,
                         Vector3(std::cos(a), 0, std::sin(a))});
    }
    std::size_t i = 0;
    RaycastHit hit;
    int hits = 0;
    for (auto _ : state) {
        // The mask wraps the index without a division and works only because there are 256 casts,
        // a power of two; change both numbers together.
        const auto& c = casts[i++ & 255];
        hits += Physics::SphereCast(c.first, 0.5f, c.second, hit, 10.0f) ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    // Divided by the iterations, this is the share of casts that hit something, from 0 to 1.
    state.counters["hitRate"] = benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SphereCastAmongBodies)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sky

BENCHMARK_MAIN();
