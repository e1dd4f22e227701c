#pragma once
// Handles into a world's navigation state. Both carry a generation so that a
// handle kept past the end of its target never reaches a reused slot.
#include <cstdint>

namespace sky {

// A crowd agent slot. Detour reuses a freed slot for the next agent added;
// the generation tells the two apart.
struct NavAgentHandle {
    int index = -1;
    std::uint32_t generation = 0;
    bool valid() const { return index >= 0; }
    friend bool operator==(const NavAgentHandle&, const NavAgentHandle&) = default;
};

// A mesh added to the world's navigation mesh (a Detour tile reference,
// whose salt plays the generation's part). 0 is none.
struct NavMeshInstance {
    std::uint32_t id = 0;
    bool valid() const { return id != 0; }
    friend bool operator==(const NavMeshInstance&, const NavMeshInstance&) = default;
};

}  // namespace sky
