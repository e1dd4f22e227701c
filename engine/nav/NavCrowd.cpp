/*
 * Keeps agents in a dtCrowd of fixed capacity, which is swapped for a larger one when Add finds it
 * full. used_ and generations_ run parallel to the crowd's slots: Add marks a slot and hands out
 * its index with the current generation, and Remove frees it and raises that generation. Calls
 * that take a handle check it with Live first, so an old handle does nothing. Growing puts each
 * live agent into the same slot of the new crowd, so the two arrays only need extending.
 */
#include "engine/nav/NavCrowd.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include <DetourCommon.h>

namespace sky {
namespace {

// Velocity sampling per avoidance level: rings x divisions (+1) candidates,
// refined `depth` times. The level's index is its configuration slot.
struct AvoidanceLevel {
    // For the last level this works out as (7 x 3 + 1) x 3 = 66 candidates per agent.
    unsigned char divs, rings, depth;
};
constexpr AvoidanceLevel kLevels[] = {
    {5, 2, 1},  // None: unused, the agent does not sample
    {5, 2, 1},  // Low: 11 samples
    {5, 2, 2},  // Medium: 22
    {7, 2, 3},  // Good: 45
    {7, 3, 3},  // High: 66
};
// MakeCrowd writes one configuration per level, so the table must fit the crowd's fixed number of
// slots.
static_assert(std::size(kLevels) <= DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS);

dtObstacleAvoidanceParams ParamsOf(const AvoidanceLevel& level) {
    dtObstacleAvoidanceParams p{};
    p.velBias = 0.5f;
    p.weightDesVel = 2.0f;
    p.weightCurVel = 0.75f;
    p.weightSide = 0.75f;
    p.weightToi = 2.5f;
    p.horizTime = 2.5f;
    p.gridSize = 33;
    p.adaptiveDivs = level.divs;
    p.adaptiveRings = level.rings;
    p.adaptiveDepth = level.depth;
    return p;
}

// Everything of a moving agent but its local boundary (the crowd rebuilds
// that at its next update). The path queue does not move along: a plan under
// way is asked for again. The meshes have no off-mesh links, so no agent is
// ever half way along one.
void CopyMotion(const dtCrowdAgent& from, dtCrowdAgent& to) {
    to.state = from.state;
    to.partial = from.partial;
    // setCorridor takes over only the target and the polygons, so reset has to set the position
    // first.
    to.corridor.reset(from.corridor.getFirstPoly(), from.corridor.getPos());
    to.corridor.setCorridor(from.corridor.getTarget(), from.corridor.getPath(), from.corridor.getPathCount());
    to.topologyOptTime = from.topologyOptTime;
    std::copy(std::begin(from.neis), std::end(from.neis), std::begin(to.neis));
    to.nneis = from.nneis;
    to.desiredSpeed = from.desiredSpeed;
    dtVcopy(to.npos, from.npos);
    dtVcopy(to.disp, from.disp);
    dtVcopy(to.dvel, from.dvel);
    dtVcopy(to.nvel, from.nvel);
    dtVcopy(to.vel, from.vel);
    std::copy(std::begin(from.cornerVerts), std::end(from.cornerVerts), std::begin(to.cornerVerts));
    std::copy(std::begin(from.cornerFlags), std::end(from.cornerFlags), std::begin(to.cornerFlags));
    std::copy(std::begin(from.cornerPolys), std::end(from.cornerPolys), std::begin(to.cornerPolys));
    to.ncorners = from.ncorners;
    to.targetState = from.targetState;
    to.targetRef = from.targetRef;
    dtVcopy(to.targetPos, from.targetPos);
    to.targetPathqRef = DT_PATHQ_INVALID;
    // The old path reference belongs to the old crowd's queue and means nothing in the new one.
    // Going back to waiting for the queue makes the next update submit the request again.
    if (to.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH) to.targetState = DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE;
    to.targetReplan = from.targetReplan;
    to.targetReplanTime = from.targetReplanTime;
}

}  // namespace

unsigned char NavCrowd::AvoidanceIndex(ObstacleAvoidanceType type) {
    const int i = static_cast<int>(type);
    // Values outside the table fall back to slot 0: 4 stays 4, while 5 and -1 become 0 and so do
    // not sample either.
    return static_cast<unsigned char>(i >= 0 && i < static_cast<int>(std::size(kLevels)) ? i : 0);
}

bool NavCrowd::SamplesVelocities(ObstacleAvoidanceType type) { return AvoidanceIndex(type) != 0; }

NavCrowd::NavCrowd(dtNavMesh& mesh, int initialCapacity) : mesh_(mesh) {
    capacity_ = std::clamp(initialCapacity, 1, kMaxAgents);
    crowd_ = MakeCrowd(capacity_);
    // Generations start at 1, so a default handle's 0 does not match a fresh slot.
    generations_.assign(static_cast<std::size_t>(capacity_), 1);
    used_.assign(static_cast<std::size_t>(capacity_), 0);
}

NavCrowd::~NavCrowd() = default;

NavCrowd::CrowdPtr NavCrowd::MakeCrowd(int capacity) const {
    CrowdPtr crowd(dtAllocCrowd());
    if (!crowd || !crowd->init(capacity, kMaxAgentRadius, &mesh_)) return nullptr;
    for (std::size_t i = 0; i < std::size(kLevels); ++i) {
        const dtObstacleAvoidanceParams p = ParamsOf(kLevels[i]);
        crowd->setObstacleAvoidanceParams(static_cast<int>(i), &p);
    }
    return crowd;
}

bool NavCrowd::Grow() {
    if (capacity_ >= kMaxAgents) return false;
    // Doubling from 64 reaches 8192, and the next step is cut from 16384 to 16383.
    const int next = std::min(capacity_ * 2, kMaxAgents);
    CrowdPtr bigger = MakeCrowd(next);
    if (!bigger) return false;
    // Slots are refilled in order (Detour hands out the first free one), free
    // ones with a stand-in removed afterwards, so every agent keeps its index.
    dtCrowdAgentParams standIn{};
    standIn.radius = 0.1f;
    standIn.height = 1.0f;
    standIn.collisionQueryRange = 1.0f;
    standIn.pathOptimizationRange = 1.0f;
    const float origin[3] = {0, 0, 0};
    for (int i = 0; i < capacity_; ++i) {
        const dtCrowdAgent* from = crowd_->getAgent(i);
        const int at = used_[i] ? bigger->addAgent(from->npos, &from->params) : bigger->addAgent(origin, &standIn);
        // Leaving here drops only the new crowd; crowd_, capacity_ and the slot arrays are still
        // as they were.
        if (at != i) return false;
        if (used_[i]) CopyMotion(*from, *bigger->getEditableAgent(i));
    }
    for (int i = 0; i < capacity_; ++i)
        if (!used_[i]) bigger->removeAgent(i);
    // This frees the old crowd, so a dtCrowdAgent pointer taken from Get must not be kept across a
    // call to Add.
    crowd_ = std::move(bigger);
    capacity_ = next;
    // Existing entries keep their values, which is what keeps handles given out earlier valid.
    generations_.resize(static_cast<std::size_t>(next), 1);
    used_.resize(static_cast<std::size_t>(next), 0);
    return true;
}

NavAgentHandle NavCrowd::Add(const Vector3& position, const dtCrowdAgentParams& params) {
    if (count_ >= capacity_ && !Grow()) return {};
    const float p[3] = {position.x, position.y, position.z};
    const int index = crowd_->addAgent(p, &params);
    if (index < 0 || index >= capacity_) return {};
    used_[index] = 1;
    ++count_;
    return NavAgentHandle{index, generations_[index]};
}

void NavCrowd::Remove(NavAgentHandle& h) {
    if (Live(h)) {
        crowd_->removeAgent(h.index);
        used_[h.index] = 0;
        // Copies of the handle held elsewhere go stale here, before the slot can be given to
        // another agent.
        ++generations_[h.index];
        --count_;
    }
    // The caller's handle is cleared even when it was already stale.
    h = {};
}

bool NavCrowd::RequestMove(NavAgentHandle h, dtPolyRef ref, const Vector3& target) {
    if (!Live(h) || ref == 0) return false;
    const float p[3] = {target.x, target.y, target.z};
    return crowd_->requestMoveTarget(h.index, ref, p);
}

bool NavCrowd::ResetMove(NavAgentHandle h) { return Live(h) && crowd_->resetMoveTarget(h.index); }

bool NavCrowd::SetParams(NavAgentHandle h, const dtCrowdAgentParams& params) {
    if (!Live(h)) return false;
    crowd_->updateAgentParameters(h.index, &params);
    return true;
}

void NavCrowd::Update(float dt) {
    if (count_ > 0 && dt > 0) crowd_->update(dt, nullptr);
}

NavAgentHandle NavCrowd::HandleAt(int index) const {
    if (index < 0 || index >= capacity_ || !used_[index]) return {};
    return NavAgentHandle{index, generations_[index]};
}

}  // namespace sky
