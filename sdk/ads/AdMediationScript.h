#pragma once
// What the ad-mediation stand-in answers when ads are not shown as a card
// (headless runs and tests): fill or fail per load, ready answers, the
// outcome of each show, and the delays, in seconds of the world's unscaled
// clock.
#include <deque>
#include <string>

namespace sky {

enum class AdLoadResult { Fill, Fail };

enum class AdShowResult {
    RewardThenClose,     // displayed, paid, reward received, then hidden
    CloseWithoutReward,  // displayed, paid, hidden early
    DisplayFail,         // could not be displayed
};

struct AdUnitScript {
    // One answer per load, taken from the front; defaultLoad when empty.
    std::deque<AdLoadResult> loads;
    AdLoadResult defaultLoad = AdLoadResult::Fill;
    float loadDelay = 0.0f;
    int loadFailureCode = 204;

    // One answer per ready test, taken from the front; when empty the
    // answer is whether the unit holds a loaded ad.
    std::deque<bool> readyAnswers;

    std::deque<AdShowResult> shows;
    AdShowResult defaultShow = AdShowResult::RewardThenClose;
    // From displayed to the reward and the close.
    float showDuration = 0.0f;

    // Impression record.
    std::string format;  // empty: "REWARDED" or "INTER" by unit kind
    std::string networkName = "StandInNetwork";
    double revenue = 0.002;
    std::string revenuePrecision = "estimated";
    std::string rewardLabel = "reward";
    int rewardAmount = 1;
};

struct AdMediationScript {
    float initializationDelay = 0.0f;
    AdUnitScript interstitial;
    AdUnitScript rewarded;
};

}  // namespace sky
