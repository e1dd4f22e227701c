#pragma once
// Per-world navigation: the world's navigation mesh (one piece per baked
// NavMeshSurface, dropped when the surface goes, e.g. with its scene) and one
// crowd that moves every NavMeshAgent.
//
// Frame order: the crowd steps in the AfterUpdate phase on the game clock
// (paths asked for in Update are planned the same frame; nothing moves while
// the game is paused); agents then write their positions (and turn their
// rotations) to their transforms, before LateUpdate.
//
// Baking: a surface is baked when it is first enabled without a mesh, lazily,
// at the next navigation call or frame (so objects created after it in the
// same frame are part of it), or at once with Bake(scene) /
// NavMeshSurface::BuildNavMesh(). Enabled agents that are off the mesh are
// placed at their transforms when they are enabled, warped, or when a mesh is
// added.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavHandles.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/nav/NavMeshPath.h"

namespace sky {

class NavCrowd;
class NavMeshAgent;
class NavMeshRuntime;
class NavMeshSurface;
class Scene;

class NavMeshSystem : public WorldSystem {
public:
    explicit NavMeshSystem(World& world);
    ~NavMeshSystem() override;
    NavMeshSystem(const NavMeshSystem&) = delete;
    NavMeshSystem& operator=(const NavMeshSystem&) = delete;

    // Bakes every active, enabled NavMeshSurface of the scene now, replacing
    // their meshes. Returns how many were baked.
    int Bake(const Scene& scene);

    // A mesh baked elsewhere (tools, tests): stays until removed or the world
    // ends. Invalid on failure, with the reason logged.
    NavMeshInstance AddNavMeshData(const NavMeshData& data);
    bool RemoveNavMeshData(NavMeshInstance instance);

    int navMeshCount() const;
    // Agents placed on the mesh.
    int agentCount() const;
    // Agent slots allocated; the crowd grows as agents come.
    int agentCapacity() const;
    // Candidate velocities the crowd's avoidance tried in its last step (its
    // main cost; see NavMeshAgent::obstacleAvoidanceType).
    int avoidanceSampleCount() const;

    bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask);
    bool CalculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path);

    // Bakes the surfaces waiting for their first mesh and places the agents
    // waiting for one. Every query and the frame update start with it.
    void Refresh() {
        if (waiting_.empty()) meshAdded_ = false;
        if (refreshing_ || (pendingBakes_.empty() && !meshAdded_)) return;
        RefreshNow();
    }

private:
    friend class NavMeshAgent;
    friend class NavMeshSurface;

    void RefreshNow();
    // Surfaces.
    void RequestBake(NavMeshSurface& surface);
    NavMeshInstance Publish(const NavMeshData& data, std::string_view owner);
    void Unpublish(NavMeshInstance& instance);
    // Agents whose polygon went with a removed mesh leave the crowd.
    void DropAgentsOffMesh();

    // Agents.
    void AgentEnabled(NavMeshAgent& agent);
    void AgentDisabled(NavMeshAgent& agent);
    // Puts the agent on the mesh near `position`; false leaves it off the mesh.
    bool Place(NavMeshAgent& agent, const Vector3& position);
    void TakeOffMesh(NavMeshAgent& agent);
    void Update();

    NavMeshRuntime& runtime() { return *runtime_; }
    NavCrowd& crowd() { return *crowd_; }

    World& world_;
    std::unique_ptr<NavMeshRuntime> runtime_;
    std::unique_ptr<NavCrowd> crowd_;
    std::vector<Ref<NavMeshAgent>> owners_;  // by crowd slot
    std::vector<Ref<NavMeshAgent>> waiting_; // enabled, off the mesh
    std::vector<Ref<NavMeshSurface>> pendingBakes_;
    bool meshAdded_ = false;
    bool refreshing_ = false;
    int frameStartCallback_ = 0;
    int afterUpdateCallback_ = 0;
};

}  // namespace sky
