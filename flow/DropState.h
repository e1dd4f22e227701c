#pragma once
// What the drop service keeps across runs under "DropState": the ids of the
// one-time pickups collected, in collection order (an id may repeat).
// Stored as compact JSON: {"DroppedIDs":["a","b"]}.
#include <string>
#include <vector>

namespace sky {

struct DropState {
    std::vector<std::string> DroppedIDs;

    void Reflect(auto& v) { v("DroppedIDs", DroppedIDs); }
};

}  // namespace sky
