#pragma once
// The ad service: rewarded ads that pay the game's rewards, the two one-time
// weapon offers and the in-world ad placements. Operations in slot order.
// Actions are callbacks bound to their target's lifetime; an empty (or
// dead) action counts as none.
#include <string>

#include "engine/core/Callback.h"
#include "framework/IBean.h"

namespace sky {

class GadsmeAdsPlayer;

class IAdsManager : public virtual IBean {
public:
    // Starts the mediation SDK and sets up the ad units.
    virtual void InitializationAds() = 0;
    // The network is reachable and the rewarded unit holds a loaded ad.
    virtual bool IsRewardedAdAvailable() = 0;
    // Shows a rewarded ad: overrideAction runs when the reward is paid,
    // dismissAction when the ad closes or fails without a reward, or at once
    // when no ad is available.
    virtual void RequestRewardedAd(Callback<> overrideAction, const std::string& rewardName,
                                   Callback<> dismissAction) = 0;
    // No interstitial is shown.
    virtual void RequestInterstitialAd() = 0;
    // false hides the banner unit; true changes nothing (no banner is shown).
    virtual void ToggleBannerVisibility(bool toogle) = 0;
    virtual void TogglePermissionInterstitial(bool toggle) = 0;
    virtual void ShowAdsForThorWeapon() = 0;
    virtual void ShowAdsForCapAmericaWeapon() = 0;
    // Switches the placement's scene object off.
    virtual void RegisterGadsmePlayer(GadsmeAdsPlayer* gadsmeAdsPlayer) = 0;
    virtual void UnregisterGadsmePlayer(GadsmeAdsPlayer* gadsmeAdsPlayer) = 0;
};

}  // namespace sky
