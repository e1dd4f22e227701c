#pragma once
// NavMeshAgent: moves its object over the navigation mesh with the world's
// crowd (steering, avoidance of other agents). Its position is the foot
// point on the mesh.
//
// Enabling places the agent on the mesh at its transform (within
// NavMeshRuntime::kQueryHalfExtents); an agent that finds no mesh there is
// off the mesh until it is warped or a mesh is added. On a disabled or
// off-mesh agent the calls below do nothing and say so: false, an invalid
// path, infinite remaining distance, zero velocity (Warp still works on an
// enabled off-mesh agent: it is how one gets back on). Settings, isStopped
// included, are kept while disabled.
//
// Arrival: the crowd has no arrival event, so the agent ends its path itself
// once the distance left along its path is within stoppingDistance (at least
// kArriveDistance); it then brakes with its acceleration, hasPath turns
// false and remainingDistance reads 0 once within kArriveDistance. A path that cannot
// reach its destination is followed to the closest reachable point
// (pathStatus PathPartial).
//
// While updatePosition is on, a position set on the transform by code warps
// the agent there (keeping its destination).
#include "engine/core/Behaviour.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavHandles.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/ObstacleAvoidanceType.h"

struct dtCrowdAgentParams;

namespace sky {

class NavMeshSystem;

class NavMeshAgent : public Behaviour {
public:
    static constexpr float kArriveDistance = 0.05f;

    // Settings: kept on disabled agents too; negative values count as 0.
    float speed() const { return speed_; }
    void SetSpeed(float v);
    float angularSpeed() const { return angularSpeed_; }  // degrees per second
    void SetAngularSpeed(float v) { angularSpeed_ = v; }
    float acceleration() const { return acceleration_; }
    void SetAcceleration(float v);
    float stoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float v) { stoppingDistance_ = v; }
    float radius() const { return radius_; }
    void SetRadius(float v);
    float height() const { return height_; }
    void SetHeight(float v);
    // Steering around nearby agents; the default keeps agents apart in
    // streets at a fraction of the highest level's cost.
    ObstacleAvoidanceType obstacleAvoidanceType() const { return obstacleAvoidanceType_; }
    void SetObstacleAvoidanceType(ObstacleAvoidanceType v);
    // Off: the agent moves but leaves the transform's position alone.
    bool updatePosition() const { return updatePosition_; }
    void SetUpdatePosition(bool v);
    // Off: the agent does not turn its transform toward its velocity.
    bool updateRotation() const { return updateRotation_; }
    void SetUpdateRotation(bool v) { updateRotation_ = v; }

    bool isOnNavMesh() const;
    // A stopped agent keeps its path and brakes to a halt; false when the
    // agent is disabled or off the mesh (the flag is then unchanged).
    bool isStopped() const { return isStopped_; }
    bool SetIsStopped(bool stopped);
    Vector3 velocity() const;

    // The mesh point the agent heads for (its own position until one is set).
    Vector3 destination() const { return destination_; }
    // Plans a path to the mesh point nearest `target`; false when the agent
    // cannot move or no mesh is near the target.
    bool SetDestination(const Vector3& target);
    // Along the path; 0 without one; infinite while the path is being planned.
    float remainingDistance() const;
    bool hasPath() const;
    bool pathPending() const;
    // Of the current or last path; PathInvalid when there is none.
    NavMeshPathStatus pathStatus() const { return pathStatus_; }
    // Plans a path from the agent now, without following it.
    bool CalculatePath(const Vector3& target, NavMeshPath& path) const;
    // Moves the agent to the mesh point nearest `position` at once, keeping
    // its destination. False (nothing moved) when disabled or no mesh is near.
    bool Warp(const Vector3& position);
    // Drops the path; the agent brakes. False when disabled or off the mesh.
    bool ResetPath();

    static void Describe(TypeBuilder<NavMeshAgent>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavMeshSystem;

    // The world's system while enabled (looked up once, in OnEnable).
    NavMeshSystem* system() const { return system_; }
    bool usable() const;
    void FillParams(dtCrowdAgentParams& p) const;
    void PushParams();
    float LeftAlongCorners() const;
    void ClearPath();
    // Avoidance sampling is off within braking distance of the path's end.
    void SetFinalApproach(bool on);
    bool RequestMove(const Vector3& target);
    // Crowd step hooks, called by the system.
    void BeforeCrowdStep();
    void AfterCrowdStep(float dt);

    float speed_ = 3.5f;
    float angularSpeed_ = 120.0f;
    float acceleration_ = 8.0f;
    float stoppingDistance_ = 0.0f;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    bool updatePosition_ = true;
    bool updateRotation_ = true;
    ObstacleAvoidanceType obstacleAvoidanceType_ = ObstacleAvoidanceType::MedQualityObstacleAvoidance;

    bool isStopped_ = false;
    Vector3 destination_;
    NavMeshPathStatus pathStatus_ = NavMeshPathStatus::PathInvalid;
    bool moveRequested_ = false;   // heading for destination_
    bool requestPending_ = false;  // destination set, no plan back yet
    bool pathReceived_ = false;    // a plan came back for the current move
    bool arrived_ = false;
    bool finalApproach_ = false;   // near the end, avoidance sampling off
    Vector3 pathEnd_;              // where the last path ended
    NavAgentHandle handle_;
    NavMeshSystem* system_ = nullptr;  // set from OnEnable to OnDisable
    Vector3 lastWritten_;          // position last written to the transform
};

}  // namespace sky
