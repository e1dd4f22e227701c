/*
 * Answers whether the network is reachable from the first source that applies: a fixed test value,
 * the script when on the game clock, or the system's interface list. The fixed value and the
 * script live in one process-wide state guarded by a mutex.
 */
#include "sdk/ads/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <mutex>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "sdk/platform/StandInClock.h"

namespace sky {
namespace {

struct State {
    std::mutex mutex;
    std::optional<NetworkReachability> fixed;
    ReachabilityScript script;
};

State& S() {
    static State s;
    return s;
}

NetworkReachability AskSystem() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool up = false;
    for (const ifaddrs* a = list; a && !up; a = a->ifa_next) {
        if (!a->ifa_addr) continue;
        const int family = a->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        const unsigned flags = a->ifa_flags;
        // One running, non-loopback IPv4 or IPv6 interface is enough and ends the loop. The kind
        // of link is not examined, so the system path never reports carrier data.
        up = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

NetworkReachability Scripted(const ReachabilityScript& script) {
    const World* w = World::Current();
    // Without a current world the time is 0, so only changes due at the start apply.
    const double now = w ? w->time().realtime : 0.0;
    NetworkReachability value = script.initial;
    for (const ReachabilityChange& c : script.changes) {
        // Stopping here relies on ascending times. With changes at 5 and 8, time 6 yields the
        // value set at 5.
        if (c.atSeconds > now + kTimeTolerance) break;
        value = c.value;
    }
    return value;
}

}  // namespace

NetworkReachability Reachability::internetReachability() {
    State& s = S();
    {
        std::lock_guard lock(s.mutex);
        if (s.fixed) return *s.fixed;
        if (StandInClock::onGameClock()) return Scripted(s.script);
    }
    return AskSystem();
}

void Reachability::SetScript(ReachabilityScript script) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.script = std::move(script);
}

void Reachability::SetReachabilityForTesting(std::optional<NetworkReachability> value) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.fixed = value;
}

}  // namespace sky
