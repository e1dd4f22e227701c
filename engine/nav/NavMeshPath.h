#pragma once
// A path over the navigation mesh: its corner points from start to end and
// whether it reaches the requested end.
#include <utility>
#include <vector>

#include "engine/core/EnumTable.h"
#include "engine/math/Vector3.h"

namespace sky {

enum class NavMeshPathStatus {
    PathComplete,  // reaches the end point
    PathPartial,   // ends at the reachable point closest to it
    PathInvalid,   // no path (start or end off the mesh, or none computed)
};

template <>
struct EnumTraits<NavMeshPathStatus> {
    static constexpr EnumMember<NavMeshPathStatus> members[] = {{NavMeshPathStatus::PathComplete, "PathComplete"},
                                                                 {NavMeshPathStatus::PathPartial, "PathPartial"},
                                                                 {NavMeshPathStatus::PathInvalid, "PathInvalid"}};
};

class NavMeshPath {
public:
    const std::vector<Vector3>& corners() const { return corners_; }
    NavMeshPathStatus status() const { return status_; }
    // Empties the corners; the status becomes PathInvalid.
    void ClearCorners() { Set({}, NavMeshPathStatus::PathInvalid); }
    void Set(std::vector<Vector3> corners, NavMeshPathStatus status) {
        corners_ = std::move(corners);
        status_ = status;
    }

private:
    std::vector<Vector3> corners_;
    NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
};

}  // namespace sky
