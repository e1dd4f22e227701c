/*
 * Ties a component's transform to an agent in the world's NavCrowd: settings become crowd
 * parameters, destinations become move requests, and position, facing and path state are read back
 * after a crowd step. handle_ names the agent, and most calls check it through usable() first. The
 * order around a step matters: BeforeCrowdStep compares the transform with lastWritten_ to find
 * moves made by other code, and AfterCrowdStep writes the new position and stores lastWritten_
 * again. A move runs from moveRequested_ and requestPending_ to pathReceived_ and ends in
 * arrived_, or in ClearPath when it fails.
 */
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <limits>

#include <DetourCrowd.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMeshRuntime.h"
#include "engine/nav/NavMeshSystem.h"

namespace sky {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Slower than this (m/s), the agent keeps its facing.
constexpr float kTurnMinSpeed = 0.1f;
// A transform more than this far (m) from where the agent put it was moved by code.
constexpr float kMovedByCode = 1e-3f;
// Final approach distance of an agent with a tiny radius: twice this (m).
constexpr float kMinApproachRadius = 0.25f;

Vector3 FromDt(const float* v) { return Vector3(v[0], v[1], v[2]); }

}  // namespace

void NavMeshAgent::Describe(TypeBuilder<NavMeshAgent>& t) {
    t.Base<Behaviour>();
    t.Field("speed", &NavMeshAgent::speed_);
    t.Field("angularSpeed", &NavMeshAgent::angularSpeed_);
    t.Field("acceleration", &NavMeshAgent::acceleration_);
    t.Field("stoppingDistance", &NavMeshAgent::stoppingDistance_);
    t.Field("radius", &NavMeshAgent::radius_);
    t.Field("height", &NavMeshAgent::height_);
    t.Field("updatePosition", &NavMeshAgent::updatePosition_);
    t.Field("updateRotation", &NavMeshAgent::updateRotation_);
    t.Field("obstacleAvoidanceType", &NavMeshAgent::obstacleAvoidanceType_);
}

// Once this returns true, system() and the crowd's Get(handle_) are both non-null, and callers
// dereference them without checking again.
bool NavMeshAgent::usable() const {
    NavMeshSystem* s = system();
    if (!s || !isActiveAndEnabled()) return false;
    s->Refresh();
    return s->crowd().Get(handle_) != nullptr;
}

// ---- Settings ------------------------------------------------------------------

void NavMeshAgent::SetSpeed(float v) {
    // Stored as given, even when negative; FillParams does the clamping on the way to the crowd.
    speed_ = v;
    PushParams();
}

void NavMeshAgent::SetAcceleration(float v) {
    acceleration_ = v;
    PushParams();
}

void NavMeshAgent::SetRadius(float v) {
    radius_ = v;
    PushParams();
}

void NavMeshAgent::SetHeight(float v) {
    height_ = v;
    PushParams();
}

void NavMeshAgent::SetObstacleAvoidanceType(ObstacleAvoidanceType v) {
    obstacleAvoidanceType_ = v;
    PushParams();
}

// BeforeCrowdStep would otherwise measure from an outdated lastWritten_ and place the agent anew
// at the transform, instead of letting AfterCrowdStep bring the transform to the agent.
void NavMeshAgent::SetUpdatePosition(bool v) {
    // Turned back on, the agent takes the transform over where it is now.
    if (v && !updatePosition_ && isAttached()) lastWritten_ = transform().position();
    updatePosition_ = v;
}

void NavMeshAgent::FillParams(dtCrowdAgentParams& p) const {
    p = dtCrowdAgentParams{};
    p.radius = std::max(0.0f, radius_);
    p.height = std::max(0.01f, height_);
    p.maxAcceleration = std::max(0.0f, acceleration_);
    // Stopping only takes the speed away. The target and corridor stay in the crowd, so resuming
    // needs no new request.
    p.maxSpeed = isStopped_ ? 0.0f : std::max(0.0f, speed_);
    // The floor keeps both ranges useful for a tiny agent: radius 0.5 gives 6 and 15, radius 0
    // gives 1.2 and 3.
    const float r = std::max(0.1f, p.radius);
    p.collisionQueryRange = r * 12.0f;
    p.pathOptimizationRange = r * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    // A stopped agent only brakes: no avoidance sampling at zero speed. On its
    // final approach an agent walks straight in (still pushed apart from
    // others): sampling steers away from walls beside the end point, and at
    // a braking agent's low speed it would keep it short of a point by a wall.
    if (!isStopped_ && !finalApproach_ && NavCrowd::SamplesVelocities(obstacleAvoidanceType_))
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = NavCrowd::AvoidanceIndex(obstacleAvoidanceType_);
    p.queryFilterType = 0;
    p.userData = nullptr;
}

void NavMeshAgent::PushParams() {
    if (!handle_.valid()) return;
    NavMeshSystem* s = system();
    if (!s) return;
    dtCrowdAgentParams p;
    FillParams(p);
    s->crowd().SetParams(handle_, p);
}

// ---- State ---------------------------------------------------------------------

bool NavMeshAgent::isOnNavMesh() const { return usable(); }

bool NavMeshAgent::SetIsStopped(bool stopped) {
    if (!usable()) return false;
    if (isStopped_ != stopped) {
        isStopped_ = stopped;
        PushParams();
    }
    return true;
}

Vector3 NavMeshAgent::velocity() const {
    if (!usable()) return Vector3::zero();
    return FromDt(system()->crowd().Get(handle_)->vel);
}

// False again after arrival, because that clears moveRequested_ while pathReceived_ stays set.
bool NavMeshAgent::hasPath() const { return usable() && moveRequested_ && pathReceived_; }

bool NavMeshAgent::pathPending() const { return usable() && requestPending_; }

// Infinity means unknown, either off the mesh or still planning, so a comparison such as "less
// than 1" does not pass too early. Without a move it is 0, except after an arrival, when the
// straight distance to pathEnd_ shows how far short the agent stopped or how far it was pushed
// since.
float NavMeshAgent::remainingDistance() const {
    if (!usable()) return kInfinity;
    if (requestPending_) return kInfinity;
    const dtCrowdAgent* ag = system()->crowd().Get(handle_);
    if (!moveRequested_) {
        if (!arrived_) return 0.0f;
        const float d = Vector3::Distance(FromDt(ag->npos), pathEnd_);
        return d <= kArriveDistance ? 0.0f : d;
    }
    const dtPathCorridor& c = ag->corridor;
    return system()->runtime().StraightPathLength(FromDt(ag->npos), FromDt(c.getTarget()), c.getPath(),
                                                  c.getPathCount());
}

// Adds up the way from the agent through the corners the crowd has already found, which spares
// measuring the whole corridor on each step. The agent must be in the crowd.
float NavMeshAgent::LeftAlongCorners() const {
    const dtCrowdAgent* ag = system()->crowd().Get(handle_);
    if (ag->ncorners == 0) return 0.0f;
    Vector3 prev = FromDt(ag->npos);
    float d = 0;
    for (int i = 0; i < ag->ncorners; ++i) {
        const Vector3 c = FromDt(ag->cornerVerts + i * 3);
        d += Vector3::Distance(prev, c);
        prev = c;
    }
    if (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) return d;
    // More corners lie beyond the crowd's look-ahead.
    if (d > std::max(stoppingDistance_, kArriveDistance)) return d;
    return remainingDistance();
}

void NavMeshAgent::SetFinalApproach(bool on) {
    // Parameters are pushed only on a change, so AfterCrowdStep can call this every step.
    if (on == finalApproach_) return;
    finalApproach_ = on;
    PushParams();
}

// Resets this component's view only; the crowd keeps its target until ResetMove is called.
// destination_ is left alone.
void NavMeshAgent::ClearPath() {
    moveRequested_ = false;
    requestPending_ = false;
    pathReceived_ = false;
    arrived_ = false;
    pathStatus_ = NavMeshPathStatus::PathInvalid;
    SetFinalApproach(false);
}

// Callers make sure the agent is in the crowd. On failure no field has changed, so an earlier move
// goes on.
bool NavMeshAgent::RequestMove(const Vector3& target) {
    NavMeshSystem* s = system();
    dtPolyRef ref = 0;
    Vector3 nearest;
    if (!s->runtime().FindNearest(target, NavMeshRuntime::kQueryHalfExtents, NavMeshRuntime::FilterFor(-1), ref,
                                  nearest))
        return false;
    if (!s->crowd().RequestMove(handle_, ref, nearest)) return false;
    destination_ = nearest;
    moveRequested_ = true;
    // pathReceived_ and pathStatus_ keep the previous move's values until the new path arrives, so
    // hasPath() can stay true while this is pending.
    requestPending_ = true;
    arrived_ = false;
    SetFinalApproach(false);
    return true;
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    if (!usable()) return false;
    return RequestMove(target);
}

bool NavMeshAgent::CalculatePath(const Vector3& target, NavMeshPath& path) const {
    path.ClearCorners();
    if (!usable()) return false;
    NavMeshSystem* s = system();
    const dtCrowdAgent* ag = s->crowd().Get(handle_);
    return s->runtime().CalculatePath(ag->corridor.getFirstPoly(), FromDt(ag->npos), target,
                                      NavMeshRuntime::FilterFor(-1), path);
}

bool NavMeshAgent::Warp(const Vector3& position) {
    NavMeshSystem* s = system();
    if (!s || !isActiveAndEnabled()) return false;
    s->Refresh();
    // Read before ClearPath, which drops moveRequested_; the move is then requested afresh from
    // the new position.
    const bool keepMove = moveRequested_ && usable();
    const Vector3 dest = destination_;
    if (!s->Place(*this, position)) return false;
    ClearPath();
    // If the destination can't be requested again, the agent stays placed without a move, and
    // destination_ still tells where it was heading.
    if (keepMove && !RequestMove(dest)) destination_ = dest;
    return true;
}

bool NavMeshAgent::ResetPath() {
    if (!usable()) return false;
    system()->crowd().ResetMove(handle_);
    ClearPath();
    return true;
}

// ---- Lifecycle -----------------------------------------------------------------

void NavMeshAgent::OnEnable() {
    system_ = &world().System<NavMeshSystem>();
    system_->AgentEnabled(*this);
}

void NavMeshAgent::OnDisable() {
    // A system that went first (world shutdown) has cleared system_.
    if (system_) system_->AgentDisabled(*this);
    system_ = nullptr;
    handle_ = {};
    // handle_ is already empty, so the parameter push this can cause returns at once.
    ClearPath();
}

// ---- Crowd step ----------------------------------------------------------------

void NavMeshAgent::BeforeCrowdStep() {
    if (!updatePosition_) return;
    const Vector3 p = transform().position();
    // Compared squared to avoid a root: a shift of 0.0005 is ignored, one of 0.01 places the agent
    // anew.
    if ((p - lastWritten_).sqrMagnitude() <= kMovedByCode * kMovedByCode) return;
    NavMeshSystem* s = system();
    const bool keepMove = moveRequested_;
    const Vector3 dest = destination_;
    // A position the system can't place takes the agent off the mesh, rather than letting the
    // crowd pull the transform back.
    if (!s->Place(*this, p)) {
        s->TakeOffMesh(*this);
        return;
    }
    ClearPath();
    if (keepMove && !RequestMove(dest)) destination_ = dest;
}

void NavMeshAgent::AfterCrowdStep(float dt) {
    NavMeshSystem* s = system();
    const dtCrowdAgent* ag = s->crowd().Get(handle_);
    if (!ag || ag->state == DT_CROWDAGENT_STATE_INVALID) {
        s->TakeOffMesh(*this);
        return;
    }
    Transform& t = transform();
    bool turn = false;
    Quaternion facing;
    if (updateRotation_ && dt > 0) {
        // Height is dropped so that the agent stays upright on slopes and turns only about the
        // vertical.
        const Vector3 flat(ag->vel[0], 0.0f, ag->vel[2]);
        if (flat.sqrMagnitude() > kTurnMinSpeed * kTurnMinSpeed) {
            // The turn is limited per step: an angularSpeed of 120 at dt 0.02 allows 2.4. A
            // negative speed counts as 0.
            facing = Quaternion::RotateTowards(t.rotation(), Quaternion::LookRotation(flat),
                                               std::max(0.0f, angularSpeed_) * dt);
            turn = true;
        }
    }
    // One transform change a step, none for an agent standing still: a
    // change marks the object's whole subtree moved.
    if (updatePosition_) {
        const Vector3 at = FromDt(ag->npos);
        const Vector3 now = t.position();
        if (turn) t.SetPositionAndRotation(at, facing);
        else if (at.x != now.x || at.y != now.y || at.z != now.z) t.SetPosition(at);
        // Read back instead of copied from at, so that rounding inside the transform does not look
        // like a move by code in the next BeforeCrowdStep.
        lastWritten_ = t.position();
    } else if (turn) {
        t.SetRotation(facing);
    }
    bool approach = false;
    if (moveRequested_) {
        switch (ag->targetState) {
            case DT_CROWDAGENT_TARGET_VALID: {
                // Must be cleared before LeftAlongCorners, which can fall back to
                // remainingDistance, and that returns infinity while a request is pending.
                requestPending_ = false;
                pathReceived_ = true;
                const dtPathCorridor& c = ag->corridor;
                // Either the crowd reports a partial path, or the corridor ends on another polygon
                // than the one requested.
                pathStatus_ = (ag->partial || c.getLastPoly() != ag->targetRef) ? NavMeshPathStatus::PathPartial
                                                                                  : NavMeshPathStatus::PathComplete;
                // Kept here because remainingDistance still needs the end point after arrival,
                // when ResetMove has dropped the crowd's target.
                pathEnd_ = FromDt(c.getTarget());
                const float left = LeftAlongCorners();
                if (left <= std::max(stoppingDistance_, kArriveDistance)) {
                    s->crowd().ResetMove(handle_);
                    moveRequested_ = false;
                    arrived_ = true;
                } else {
                    // The crowd brakes within two radii of the end.
                    const bool endInSight = ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
                    // Radius 0.5 starts the approach 1 m before the end; radius 0.1 is raised to
                    // 0.25 and starts it at 0.5 m.
                    approach = endInSight && left <= 2.0f * std::max(radius_, kMinApproachRadius);
                }
                break;
            }
            case DT_CROWDAGENT_TARGET_NONE:
            case DT_CROWDAGENT_TARGET_FAILED:
                // No plan could be made, or the destination's mesh went away.
                s->crowd().ResetMove(handle_);
                ClearPath();
                break;
            default:
                break;  // planning or re-planning
        }
    }
    // approach is still false after an arrival, a failure or during re-planning, so velocity
    // sampling comes back on in those cases if the avoidance type uses it.
    SetFinalApproach(approach);
}

}  // namespace sky
