#pragma once
// Records the ad-mediation stand-in hands to its callbacks.
#include <string>

namespace sky {

// One ad: its unit, format text ("INTER", "REWARDED", "BANNER"), the network
// that filled it and what its impression paid.
struct AdInfo {
    std::string adUnitIdentifier;
    std::string format;
    std::string networkName;
    double revenue = 0.0;
    std::string revenuePrecision;
};

struct AdErrorInfo {
    int code = 0;
    std::string message;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

}  // namespace sky
