#include "sdk/ads/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <atomic>

namespace sky {
namespace {

// -1: ask the system; otherwise the fixed value.
std::atomic<int> g_fixed{-1};

NetworkReachability AskSystem() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool up = false;
    for (const ifaddrs* a = list; a && !up; a = a->ifa_next) {
        if (!a->ifa_addr) continue;
        const int family = a->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        const unsigned flags = a->ifa_flags;
        up = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

}  // namespace

NetworkReachability Reachability::internetReachability() {
    const int fixed = g_fixed.load();
    if (fixed >= 0) return static_cast<NetworkReachability>(fixed);
    return AskSystem();
}

void Reachability::SetReachabilityForTesting(std::optional<NetworkReachability> value) {
    g_fixed.store(value ? static_cast<int>(*value) : -1);
}

}  // namespace sky
