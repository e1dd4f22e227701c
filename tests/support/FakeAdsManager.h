#pragma once
// An ad service for tests: records its calls; a rewarded ad is available
// when `adAvailable` is set, and then pays its reward at once.
#include <string>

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

    void InitializationAds() override { log.Add("InitializationAds"); }
    bool IsRewardedAdAvailable() override { return adAvailable; }
    void RequestRewardedAd(Callback<> overrideAction, const std::string& rewardName,
                           Callback<> dismissAction) override {
        log.Add("RequestRewardedAd", rewardName);
        if (adAvailable) {
            overrideAction();
        } else {
            dismissAction();
        }
    }
    void RequestInterstitialAd() override { log.Add("RequestInterstitialAd"); }
    void ToggleBannerVisibility(bool toogle) override { log.Add("ToggleBannerVisibility", toogle); }
    void TogglePermissionInterstitial(bool toggle) override { log.Add("TogglePermissionInterstitial", toggle); }
    void ShowAdsForThorWeapon() override { log.Add("ShowAdsForThorWeapon"); }
    void ShowAdsForCapAmericaWeapon() override { log.Add("ShowAdsForCapAmericaWeapon"); }
    void RegisterGadsmePlayer(GadsmeAdsPlayer* player) override { log.Add("RegisterGadsmePlayer", player); }
    void UnregisterGadsmePlayer(GadsmeAdsPlayer* player) override { log.Add("UnregisterGadsmePlayer", player); }
};

}  // namespace sky::test
