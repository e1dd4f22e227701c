#pragma once
// The device's network reachability. On a desktop: reachable through the
// local network when an interface other than loopback is up with an
// address, else not reachable. Tests fix the answer.
#include <optional>

#include "engine/core/EnumTable.h"

namespace sky {

enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

template <>
struct EnumTraits<NetworkReachability> {
    static constexpr EnumMember<NetworkReachability> members[] = {
        {NetworkReachability::NotReachable, "NotReachable"},
        {NetworkReachability::ReachableViaCarrierDataNetwork, "ReachableViaCarrierDataNetwork"},
        {NetworkReachability::ReachableViaLocalAreaNetwork, "ReachableViaLocalAreaNetwork"},
    };
};

class Reachability {
public:
    Reachability() = delete;

    static NetworkReachability internetReachability();
    // A fixed answer (none: ask the system again).
    static void SetReachabilityForTesting(std::optional<NetworkReachability> value);
};

}  // namespace sky
