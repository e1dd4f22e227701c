#pragma once
// The device's network reachability.
//
// On the game clock (StandInClock: headless runs and tests) the answer is
// scripted: `initial` until the first change, then each change from its
// time on, in seconds of the world's unscaled clock. In real time (window
// builds) it is read from the system: reachable through the local network
// when an interface other than loopback is up with an address, else not
// reachable. A fixed answer set for a test overrides both.
#include <optional>
#include <vector>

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

struct ReachabilityChange {
    double atSeconds = 0;
    NetworkReachability value = NetworkReachability::NotReachable;
};

struct ReachabilityScript {
    NetworkReachability initial = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::vector<ReachabilityChange> changes;  // in time order
};

class Reachability {
public:
    Reachability() = delete;

    // Main thread.
    static NetworkReachability internetReachability();
    // The game-clock answers (the default script: always reachable).
    static void SetScript(ReachabilityScript script);
    // A fixed answer (none: the script or the system again).
    static void SetReachabilityForTesting(std::optional<NetworkReachability> value);
};

}  // namespace sky
