/*
 * Keeps two things apart: data_, the baked mesh, and instance_, its place in the world's mesh.
 * Enabling publishes data_ or, when there is none, queues a bake with NavMeshSystem; disabling
 * withdraws the instance but keeps the data, so enabling again needs no new bake. BuildNavMesh
 * replaces both at once.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMeshBaker.h"
#include "engine/nav/NavMeshSystem.h"

namespace sky {

void NavMeshSurface::Describe(TypeBuilder<NavMeshSurface>& t) {
    t.Base<Behaviour>();
    t.Field("agentRadius", &NavMeshSurface::agentRadius_);
    t.Field("agentHeight", &NavMeshSurface::agentHeight_);
    t.Field("agentMaxClimb", &NavMeshSurface::agentMaxClimb_);
    t.Field("agentMaxSlope", &NavMeshSurface::agentMaxSlope_);
    t.Field("cellSize", &NavMeshSurface::cellSize_);
    t.Field("cellHeight", &NavMeshSurface::cellHeight_);
}

NavMeshBuildSettings NavMeshSurface::settings() const {
    NavMeshBuildSettings s;
    s.agentRadius = agentRadius_;
    s.agentHeight = agentHeight_;
    s.agentMaxClimb = agentMaxClimb_;
    s.agentMaxSlope = agentMaxSlope_;
    s.cellSize = cellSize_;
    s.cellHeight = cellHeight_;
    return s;
}

void NavMeshSurface::SetSettings(const NavMeshBuildSettings& s) {
    agentRadius_ = s.agentRadius;
    agentHeight_ = s.agentHeight;
    agentMaxClimb_ = s.agentMaxClimb;
    agentMaxSlope_ = s.agentMaxSlope;
    cellSize_ = s.cellSize;
    cellHeight_ = s.cellHeight;
}

bool NavMeshSurface::BuildNavMesh() {
    NavMeshGeometry geometry;
    CollectGeometry(geometry);
    // Baked into a local, so a failed bake leaves data_ and instance_ as they were.
    NavMeshData data;
    std::string error;
    if (!NavMeshBaker::Bake(geometry, settings(), data, error)) {
        lastError_ = error;
        Log::Error("navigation mesh of {} not baked: {}", gameObject().name(), error);
        return false;
    }
    lastError_.clear();
    NavMeshSystem& system = world().System<NavMeshSystem>();
    // The old mesh goes first, which frees its layer and sends the agents on it to the waiting
    // list; publishing the new one lets the next refresh place them again.
    system.Unpublish(instance_);
    data_ = std::move(data);
    if (isActiveAndEnabled()) instance_ = system.Publish(data_, gameObject().name());
    return true;
}

void NavMeshSurface::OnEnable() {
    NavMeshSystem& system = world().System<NavMeshSystem>();
    // The instance may already be valid if BuildNavMesh ran first; publishing again would add the
    // same mesh twice.
    if (data_.empty()) system.RequestBake(*this);
    else if (!instance_.valid()) instance_ = system.Publish(data_, gameObject().name());
}

void NavMeshSurface::OnDisable() {
    // The system may already be gone when the world shuts down.
    if (NavMeshSystem* system = world().FindSystem<NavMeshSystem>()) system->Unpublish(instance_);
    instance_ = {};
}

void NavMeshSurface::OnDestroy() { data_ = NavMeshData(); }

}  // namespace sky
