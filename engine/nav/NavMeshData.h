#pragma once
// A baked navigation mesh: one Detour tile, ready to be added to a world's
// navigation mesh. Plain bytes, so it can be kept, copied and re-added.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/math/Bounds.h"

namespace sky {

class NavMeshData {
public:
    NavMeshData() = default;
    NavMeshData(std::vector<std::uint8_t> tile, Bounds bounds, int polygonCount)
        : tile_(std::move(tile)), bounds_(bounds), polygonCount_(polygonCount) {}

    bool empty() const { return tile_.empty(); }
    const std::vector<std::uint8_t>& tile() const { return tile_; }
    const Bounds& bounds() const { return bounds_; }
    int polygonCount() const { return polygonCount_; }

private:
    std::vector<std::uint8_t> tile_;
    Bounds bounds_;
    int polygonCount_ = 0;
};

}  // namespace sky
