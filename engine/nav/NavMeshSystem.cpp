/*
 * Ties surfaces and agents to the shared mesh and crowd. Surfaces queue in pendingBakes_ and
 * unplaced agents in waiting_; a refresh works off the bakes, then retries the agents if a mesh
 * was added. owners_ maps a crowd slot to its agent and the agent's handle_ points back; the two
 * must agree for the agent to be stepped. Removing a mesh sends the enabled agents that stood on
 * it back to waiting_.
 */
#include "engine/nav/NavMeshSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshRuntime.h"
#include "engine/nav/NavMeshSurface.h"

namespace sky {
namespace {
// Late in FrameStart, after scenes that finished loading were activated.
constexpr int kFrameStartOrder = 1000;
}  // namespace

// The crowd is built on the runtime's mesh, so runtime_ has to be declared before crowd_; that
// also destroys the crowd first.
NavMeshSystem::NavMeshSystem(World& world)
    : world_(world),
      runtime_(std::make_unique<NavMeshRuntime>()),
      crowd_(std::make_unique<NavCrowd>(runtime_->mesh())) {
    frameStartCallback_ = world_.AddPhaseCallback(WorldPhase::FrameStart, [this] { Refresh(); }, kFrameStartOrder);
    afterUpdateCallback_ = world_.AddPhaseCallback(WorldPhase::AfterUpdate, [this] { Update(); });
}

NavMeshSystem::~NavMeshSystem() {
    // Both callbacks capture this, so they must not outlive the system.
    world_.RemovePhaseCallback(frameStartCallback_);
    world_.RemovePhaseCallback(afterUpdateCallback_);
    // Agents still alive keep no handle into the crowd that goes now, nor
    // a pointer to this system.
    for (auto& o : owners_)
        if (NavMeshAgent* a = o.Get()) {
            a->handle_ = {};
            a->system_ = nullptr;
        }
    for (auto& w : waiting_)
        if (NavMeshAgent* a = w.Get()) a->system_ = nullptr;
}

int NavMeshSystem::navMeshCount() const { return runtime_->meshCount(); }

int NavMeshSystem::agentCount() const { return crowd_->count(); }

int NavMeshSystem::agentCapacity() const { return crowd_->capacity(); }

int NavMeshSystem::avoidanceSampleCount() const { return crowd_->velocitySampleCount(); }

// ---- Meshes ----------------------------------------------------------------------

int NavMeshSystem::Bake(const Scene& scene) {
    std::vector<NavMeshSurface*> surfaces;
    for (GameObject* root : scene.GetRootGameObjects()) root->GetComponentsInChildren(surfaces);
    int baked = 0;
    // A surface baked here may still be in pendingBakes_; RefreshNow skips it because it has a
    // mesh by then.
    for (NavMeshSurface* s : surfaces)
        if (s->isActiveAndEnabled() && s->BuildNavMesh()) ++baked;
    return baked;
}

NavMeshInstance NavMeshSystem::AddNavMeshData(const NavMeshData& data) { return Publish(data, "AddNavMeshData"); }

bool NavMeshSystem::RemoveNavMeshData(NavMeshInstance instance) {
    if (!runtime_->Remove(instance)) return false;
    // Runs after the removal, since only then do the references into that mesh test as invalid.
    DropAgentsOffMesh();
    return true;
}

NavMeshInstance NavMeshSystem::Publish(const NavMeshData& data, std::string_view owner) {
    std::string error;
    NavMeshInstance inst = runtime_->Add(data, error);
    if (!inst.valid()) {
        Log::Error("navigation mesh not added ({}): {}", owner, error);
        return inst;
    }
    // Only marks the change. Waiting agents are placed by the next refresh, so several meshes
    // added in a row cost one pass over them.
    meshAdded_ = true;
    return inst;
}

void NavMeshSystem::Unpublish(NavMeshInstance& instance) {
    if (instance.valid() && runtime_->Remove(instance)) DropAgentsOffMesh();
    instance = {};
}

void NavMeshSystem::DropAgentsOffMesh() {
    for (int i = 0; i < crowd_->capacity(); ++i) {
        const NavAgentHandle h = crowd_->HandleAt(i);
        if (!h.valid()) continue;
        const dtCrowdAgent* ag = crowd_->Get(h);
        NavMeshAgent* a = owners_[i].Get();
        if (a && ag && !runtime_->IsValid(ag->corridor.getFirstPoly())) TakeOffMesh(*a);
    }
}

void NavMeshSystem::RequestBake(NavMeshSurface& surface) {
    Ref<NavMeshSurface> ref(&surface);
    if (std::find(pendingBakes_.begin(), pendingBakes_.end(), ref) == pendingBakes_.end()) pendingBakes_.push_back(ref);
}

void NavMeshSystem::RefreshNow() {
    // While this is set Refresh returns at once, so a query made during a bake cannot start a
    // second pass.
    refreshing_ = true;
    while (!pendingBakes_.empty()) {
        std::vector<Ref<NavMeshSurface>> batch;
        // Swapped out so that requests made during a bake go to a fresh list, which the outer loop
        // then takes. A surface whose bake fails is not queued again here.
        batch.swap(pendingBakes_);
        for (auto& r : batch)
            if (NavMeshSurface* s = r.Get(); s && s->isActiveAndEnabled() && !s->hasNavMesh()) s->BuildNavMesh();
    }
    if (meshAdded_) {
        meshAdded_ = false;
        std::vector<Ref<NavMeshAgent>> waiting;
        // Place removes agents from waiting_ and may add them, so the loop needs a list of its
        // own.
        waiting.swap(waiting_);
        for (auto& r : waiting) {
            NavMeshAgent* a = r.Get();
            if (!a || !a->isActiveAndEnabled()) continue;
            if (!Place(*a, a->transform().position())) waiting_.push_back(r);
        }
    }
    refreshing_ = false;
}

// ---- Agents ----------------------------------------------------------------------

void NavMeshSystem::AgentEnabled(NavMeshAgent& agent) {
    // No bake from here: objects created after the agent in the same frame
    // still belong to a surface waiting for its bake; the agent waits too.
    agent.ClearPath();
    agent.destination_ = agent.transform().position();
    if (!Place(agent, agent.transform().position())) {
        Ref<NavMeshAgent> ref(&agent);
        // Place has already queued the agent if the crowd was full; the search keeps it from being
        // listed twice.
        if (std::find(waiting_.begin(), waiting_.end(), ref) == waiting_.end()) waiting_.push_back(ref);
    }
}

void NavMeshSystem::AgentDisabled(NavMeshAgent& agent) {
    if (agent.handle_.valid()) {
        // The slot is cleared only if it still belongs to this agent.
        if (agent.handle_.index < static_cast<int>(owners_.size()) && owners_[agent.handle_.index] == &agent)
            owners_[agent.handle_.index] = nullptr;
        crowd_->Remove(agent.handle_);
    }
    Ref<NavMeshAgent> ref(&agent);
    std::erase(waiting_, ref);
}

// The mesh point is looked up before anything changes, so an agent with no mesh in reach keeps its
// current slot. Once a point is found, the old slot is released before the new one is taken, so
// moving an agent does not need a spare slot in a full crowd.
bool NavMeshSystem::Place(NavMeshAgent& agent, const Vector3& position) {
    dtPolyRef ref = 0;
    Vector3 nearest;
    if (!runtime_->FindNearest(position, NavMeshRuntime::kQueryHalfExtents, NavMeshRuntime::FilterFor(-1), ref,
                               nearest))
        return false;
    if (agent.handle_.valid()) {
        owners_[agent.handle_.index] = nullptr;
        crowd_->Remove(agent.handle_);
    }
    dtCrowdAgentParams params;
    agent.FillParams(params);
    const NavAgentHandle h = crowd_->Add(nearest, params);
    Ref<NavMeshAgent> self(&agent);
    std::erase(waiting_, self);
    if (!h.valid()) {
        Log::Error("navigation agent {} not placed: more than {} agents", agent.gameObject().name(),
                   NavCrowd::kMaxAgents);
        waiting_.push_back(self);
        return false;
    }
    agent.handle_ = h;
    // Adding may have grown the crowd, so owners_ must catch up before the new slot index is used.
    if (owners_.size() < static_cast<std::size_t>(crowd_->capacity()))
        owners_.resize(static_cast<std::size_t>(crowd_->capacity()));
    owners_[h.index] = self;
    if (agent.updatePosition_) agent.transform().SetPosition(nearest);
    // Read back from the transform, so it is right even when updatePosition_ is off and the
    // transform did not move.
    agent.lastWritten_ = agent.transform().position();
    return true;
}

void NavMeshSystem::TakeOffMesh(NavMeshAgent& agent) {
    // This also erases the agent from waiting_, so the append below cannot list it twice. It then
    // waits until another mesh is added.
    AgentDisabled(agent);
    agent.handle_ = {};
    agent.ClearPath();
    if (agent.isActiveAndEnabled()) waiting_.emplace_back(&agent);
}

void NavMeshSystem::Update() {
    Refresh();
    const float dt = world_.time().deltaTime;
    for (int i = 0; i < crowd_->capacity(); ++i) {
        const NavAgentHandle h = crowd_->HandleAt(i);
        if (!h.valid()) continue;
        NavMeshAgent* a = owners_[i].Get();
        // The agent is gone or holds another handle, so the slot is freed before the step instead
        // of being moved on without an owner.
        if (!a || a->handle_ != h) {
            NavAgentHandle stale = h;
            crowd_->Remove(stale);
            owners_[i] = nullptr;
            continue;
        }
        a->BeforeCrowdStep();
    }
    crowd_->Update(dt);
    for (int i = 0; i < crowd_->capacity(); ++i) {
        const NavAgentHandle h = crowd_->HandleAt(i);
        if (!h.valid()) continue;
        if (NavMeshAgent* a = owners_[i].Get(); a && a->handle_ == h) a->AfterCrowdStep(dt);
    }
}

// ---- Queries ---------------------------------------------------------------------

bool NavMeshSystem::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask) {
    Refresh();
    hit = NavMeshHit{};
    // Written as a negation so that NaN is refused along with negative distances; 0 is allowed.
    if (!(maxDistance >= 0)) return false;
    dtPolyRef ref = 0;
    Vector3 nearest;
    const Vector3 extents(maxDistance, maxDistance, maxDistance);
    if (!runtime_->FindNearest(source, extents, NavMeshRuntime::FilterFor(areaMask), ref, nearest)) return false;
    const float d = Vector3::Distance(source, nearest);
    // The search box reaches farther at its corners than maxDistance: with 2, a point offset by
    // (2,0,2) is in the box but about 2.83 away, and is refused.
    if (d > maxDistance) return false;
    hit.position = nearest;
    hit.normal = runtime_->PolygonNormal(ref);
    hit.distance = d;
    hit.mask = runtime_->PolygonAreaMask(ref);
    hit.hit = true;
    return true;
}

bool NavMeshSystem::CalculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path) {
    Refresh();
    // Cleared here too, because a start off the mesh returns before the runtime gets to clear the
    // path.
    path.ClearCorners();
    const dtQueryFilter filter = NavMeshRuntime::FilterFor(areaMask);
    dtPolyRef startRef = 0;
    Vector3 start;
    if (!runtime_->FindNearest(from, NavMeshRuntime::kQueryHalfExtents, filter, startRef, start)) return false;
    return runtime_->CalculatePath(startRef, start, to, filter, path);
}

}  // namespace sky
