#pragma once
// The world's DetourCrowd with generation-checked agent slots. Internal to
// engine/nav.
#include <cstdint>
#include <memory>
#include <vector>

#include <DetourCrowd.h>

#include "engine/math/Vector3.h"
#include "engine/nav/NavHandles.h"

namespace sky {

class NavCrowd {
public:
    static constexpr int kMaxAgents = 256;
    static constexpr float kMaxAgentRadius = 2.0f;

    explicit NavCrowd(dtNavMesh& mesh);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    // An invalid handle when the crowd is full.
    NavAgentHandle Add(const Vector3& position, const dtCrowdAgentParams& params);
    // Frees the slot and bumps its generation; resets the handle.
    void Remove(NavAgentHandle& handle);
    // Null for a stale or invalid handle.
    const dtCrowdAgent* Get(NavAgentHandle handle) const;
    bool RequestMove(NavAgentHandle handle, dtPolyRef ref, const Vector3& target);
    bool ResetMove(NavAgentHandle handle);
    bool SetParams(NavAgentHandle handle, const dtCrowdAgentParams& params);
    void Update(float dt);

    int count() const { return count_; }
    // The handle of the agent in slot i (invalid when the slot is free).
    NavAgentHandle HandleAt(int index) const;
    int capacity() const { return kMaxAgents; }

private:
    bool Live(NavAgentHandle handle) const;

    struct CrowdFree { void operator()(dtCrowd* p) const { dtFreeCrowd(p); } };
    std::unique_ptr<dtCrowd, CrowdFree> crowd_;
    std::vector<std::uint32_t> generations_;
    std::vector<std::uint8_t> used_;
    int count_ = 0;
};

}  // namespace sky
