#pragma once
// The world's DetourCrowd with generation-checked agent slots. Internal to
// engine/nav.
//
// Capacity grows on demand: a full crowd is rebuilt at twice its size (up to
// kMaxAgents), every agent keeping its slot, its path and its motion, so
// handles stay valid. A small crowd stays small: the crowd's update walks
// every slot, used or not.
#include <cstdint>
#include <memory>
#include <vector>

#include <DetourCrowd.h>

#include "engine/math/Vector3.h"
#include "engine/nav/NavHandles.h"
#include "engine/nav/ObstacleAvoidanceType.h"

namespace sky {

class NavCrowd {
public:
    static constexpr int kInitialCapacity = 64;
    // DetourCrowd's proximity grid numbers its entries in 16 bits and keeps
    // four per agent: 4 x 16,383 is the last count it can index.
    static constexpr int kMaxAgents = 16383;
    static constexpr float kMaxAgentRadius = 2.0f;

    explicit NavCrowd(dtNavMesh& mesh, int initialCapacity = kInitialCapacity);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    // The crowd's avoidance configuration for an agent of that type, and the
    // update flags that go with it (None samples nothing).
    static unsigned char AvoidanceIndex(ObstacleAvoidanceType type);
    static bool SamplesVelocities(ObstacleAvoidanceType type);

    // An invalid handle when kMaxAgents agents are in the crowd.
    NavAgentHandle Add(const Vector3& position, const dtCrowdAgentParams& params);
    // Frees the slot and bumps its generation; resets the handle.
    void Remove(NavAgentHandle& handle);
    // Null for a stale or invalid handle.
    const dtCrowdAgent* Get(NavAgentHandle handle) const {
        if (!Live(handle)) return nullptr;
        const dtCrowdAgent* ag = crowd_->getAgent(handle.index);
        return ag && ag->active ? ag : nullptr;
    }
    bool RequestMove(NavAgentHandle handle, dtPolyRef ref, const Vector3& target);
    bool ResetMove(NavAgentHandle handle);
    bool SetParams(NavAgentHandle handle, const dtCrowdAgentParams& params);
    void Update(float dt);

    int count() const { return count_; }
    // Candidate velocities the avoidance tried in the last update, all agents.
    int velocitySampleCount() const { return crowd_->getVelocitySampleCount(); }
    // The handle of the agent in slot i (invalid when the slot is free).
    NavAgentHandle HandleAt(int index) const;
    // Slots allocated now; grows up to kMaxAgents.
    int capacity() const { return capacity_; }

private:
    struct CrowdFree { void operator()(dtCrowd* p) const { dtFreeCrowd(p); } };
    using CrowdPtr = std::unique_ptr<dtCrowd, CrowdFree>;

    bool Live(NavAgentHandle h) const {
        return h.index >= 0 && h.index < capacity_ && used_[static_cast<std::size_t>(h.index)] &&
               generations_[static_cast<std::size_t>(h.index)] == h.generation;
    }
    CrowdPtr MakeCrowd(int capacity) const;
    bool Grow();

    dtNavMesh& mesh_;
    CrowdPtr crowd_;
    int capacity_ = 0;
    std::vector<std::uint32_t> generations_;
    std::vector<std::uint8_t> used_;
    int count_ = 0;
};

}  // namespace sky
