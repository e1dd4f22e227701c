// Network reachability on the game clock: the scripted state and its
// changes at game seconds, and a fixed answer over it.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "sdk/ads/Reachability.h"

namespace sky {
namespace {

// Steps a world through a scripted series of network states and checks which one is reported at
// each game second, then that a fixed answer overrides the script. Both settings are static, so
// teardown resets them or they would leak into later tests.
class ReachabilityTest : public ::testing::Test {
protected:
    void TearDown() override {
        Reachability::SetScript({});
        Reachability::SetReachabilityForTesting(std::nullopt);
    }
};

TEST_F(ReachabilityTest, ScriptedChangesComeAtTheirGameSeconds) {
    World world;
    world.SetFrameDelta(0.5f);
    EXPECT_EQ(Reachability::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    Reachability::SetScript({NetworkReachability::ReachableViaCarrierDataNetwork,
                             {{1.0, NetworkReachability::NotReachable},
                              {2.0, NetworkReachability::ReachableViaLocalAreaNetwork}}});
    // The first sample is taken at 0 s and the next five at 0.5 to 2.5 s, so the change at 1.0 s
    // shows at index 2 and the one at 2.0 s at index 4.
    std::vector<NetworkReachability> seen{Reachability::internetReachability()};
    for (int i = 0; i < 5; ++i) {
        world.Step();
        seen.push_back(Reachability::internetReachability());
    }
    using R = NetworkReachability;
    EXPECT_EQ(seen, (std::vector<R>{R::ReachableViaCarrierDataNetwork, R::ReachableViaCarrierDataNetwork,
                                    R::NotReachable, R::NotReachable, R::ReachableViaLocalAreaNetwork,
                                    R::ReachableViaLocalAreaNetwork}));
    Reachability::SetReachabilityForTesting(NetworkReachability::NotReachable);
    EXPECT_EQ(Reachability::internetReachability(), NetworkReachability::NotReachable);
}

}  // namespace
}  // namespace sky
