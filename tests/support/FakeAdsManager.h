#pragma once
// An ad service for tests: records its calls; a rewarded ad is available
// when `adAvailable` is set, and then pays its reward at once, or, with
// `holdRewards`, keeps the request until the test pays (`PayReward`) or
// dismisses it (`Dismiss`). Without an ad the dismiss action runs at once.
#include <string>
#include <utility>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"
#include "services/IAdsManager.h"
#include "tests/support/CallLog.h"

namespace sky::test {

class FakeAdsManager : public MonoBehaviour, public virtual IAdsManager {
public:
    static void Describe(TypeBuilder<FakeAdsManager>& t) { t.Base<MonoBehaviour>(); }

    CallLog log;
    bool adAvailable = false;
    bool holdRewards = false;
    // The last request: its reward name and whether it came with a dismiss action.
    std::string lastRewardName;
    bool lastHadDismiss = false;

    void InitializationAds() override { log.Add("InitializationAds"); }
    bool IsRewardedAdAvailable() override { return adAvailable; }
    void RequestRewardedAd(Callback<> overrideAction, const std::string& rewardName,
                           Callback<> dismissAction) override {
        log.Add("RequestRewardedAd", rewardName);
        lastRewardName = rewardName;
        lastHadDismiss = static_cast<bool>(dismissAction);
        if (!adAvailable) {
            dismissAction();
        } else if (holdRewards) {
            heldReward_ = std::move(overrideAction);
            heldDismiss_ = std::move(dismissAction);
        } else {
            overrideAction();
        }
    }
    void PayReward() { std::exchange(heldReward_, Callback<>())(); }
    void Dismiss() { std::exchange(heldDismiss_, Callback<>())(); }
    void RequestInterstitialAd() override { log.Add("RequestInterstitialAd"); }
    void ToggleBannerVisibility(bool toogle) override { log.Add("ToggleBannerVisibility", toogle); }
    void TogglePermissionInterstitial(bool toggle) override { log.Add("TogglePermissionInterstitial", toggle); }
    void ShowAdsForThorWeapon() override { log.Add("ShowAdsForThorWeapon"); }
    void ShowAdsForCapAmericaWeapon() override { log.Add("ShowAdsForCapAmericaWeapon"); }
    void RegisterGadsmePlayer(GadsmeAdsPlayer* player) override { log.Add("RegisterGadsmePlayer", player); }
    void UnregisterGadsmePlayer(GadsmeAdsPlayer* player) override { log.Add("UnregisterGadsmePlayer", player); }

private:
    Callback<> heldReward_;
    Callback<> heldDismiss_;
};

}  // namespace sky::test
