#pragma once
// The ad service of "LoadingScene". Over the ad-mediation SDK it starts the
// SDK with the consent the consent scene settled, keeps a rewarded and an
// interstitial unit loaded (a failed load retries after 2^min(6, failures)
// seconds of game time), runs rewarded requests with their reward and
// dismiss actions, forwards every paid impression to attribution, and runs
// the two one-time weapon offers. No interstitial or banner is shown.
#include <string>
#include <string_view>

#include "engine/core/Callback.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "services/IAdsManager.h"

namespace sky {

class AdMediation;
class AdsSettings;
class EventSO;
class AnalyticsManager;
class IGameController;
struct AdErrorInfo;
struct AdInfo;
struct AdReward;

class AdsManager : public MonoBehaviour, public virtual IAdsManager {
public:
    static constexpr std::string_view ThorHammerOfferAcceptedKey = "ThorHammerOfferAccepted";
    static constexpr std::string_view CapAmericaShieldOfferKey = "CapAmericaShieldOfferAccepted";
    static constexpr int kMaxRetryExponent = 6;

    // The mediation key and unit ids (authored asset).
    Ref<AdsSettings> settings;
    // Raised right after every stored key was deleted: the offers are open again.
    Ref<EventSO> progressWipedEvent;

    static void Describe(TypeBuilder<AdsManager>& t);

    // IAdsManager.
    void InitializationAds() override;
    bool IsRewardedAdAvailable() override;
    void RequestRewardedAd(Callback<> overrideAction, const std::string& rewardName, Callback<> dismissAction) override;
    void RequestInterstitialAd() override {}
    void ToggleBannerVisibility(bool toogle) override;
    void TogglePermissionInterstitial(bool) override {}
    void ShowAdsForThorWeapon() override;
    void ShowAdsForCapAmericaWeapon() override;
    void RegisterGadsmePlayer(GadsmeAdsPlayer* gadsmeAdsPlayer) override;
    void UnregisterGadsmePlayer(GadsmeAdsPlayer*) override {}

    // Seconds of game time before the reload after `failures` consecutive failures.
    static float RetryDelay(int failures);

    // State.
    int interstitialRetryAttempt() const { return interstitialRetryAttempt_; }
    int rewardedRetryAttempt() const { return rewardedRetryAttempt_; }
    bool rewardObtained() const { return rewardObtained_; }
    const std::string& currentRewardedName() const { return currentRewardedName_; }
    bool thorHammerOfferAccepted() const { return thorHammerOfferAccepted_; }
    bool capAmericaShieldOfferAccepted() const { return capAmericaShieldOfferAccepted_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    AdMediation& Sdk() const;
    const std::string& InterstitialId() const;
    const std::string& RewardedId() const;
    const std::string& BannerId() const;

    void OnSdkInitialized();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void LoadInterstitial();
    void LoadRewardedAd();

    void OnInterstitialLoaded(const std::string& adUnitId, const AdInfo& adInfo);
    void OnInterstitialLoadFailed(const std::string& adUnitId, const AdErrorInfo& errorInfo);
    void OnInterstitialDisplayFailed(const std::string& adUnitId, const AdErrorInfo& errorInfo, const AdInfo& adInfo);
    void OnInterstitialHidden(const std::string& adUnitId, const AdInfo& adInfo);

    void OnRewardedAdLoaded(const std::string& adUnitId, const AdInfo& adInfo);
    void OnRewardedAdLoadFailed(const std::string& adUnitId, const AdErrorInfo& errorInfo);
    void OnRewardedAdDisplayFailed(const std::string& adUnitId, const AdErrorInfo& errorInfo, const AdInfo& adInfo);
    void OnRewardedAdDisplayed(const std::string& adUnitId, const AdInfo& adInfo);
    void OnRewardedAdClicked(const std::string& adUnitId, const AdInfo& adInfo);
    void OnRewardedAdHidden(const std::string& adUnitId, const AdInfo& adInfo);
    void OnRewardedAdReceivedReward(const std::string& adUnitId, const AdReward& reward, const AdInfo& adInfo);
    void OnAdRevenuePaid(const std::string& adUnitId, const AdInfo& adInfo);
    void SendAdRevenueInfo(const std::string& adUnitId, const AdInfo& adInfo);
    void DismissIfNoReward();

    void GrantThorWeapon();
    void GrantCapAmericaWeapon();
    void OnProgressWiped();

    Ref<AnalyticsManager> analyticsManager;
    Ref<IGameController> gameController;

    int interstitialRetryAttempt_ = 0;
    int rewardedRetryAttempt_ = 0;
    bool rewardObtained_ = false;
    Callback<> postRewaredAction_;
    Callback<> dismissRewaredAction_;
    std::string currentRewardedName_;
    bool thorHammerOfferAccepted_ = false;
    bool capAmericaShieldOfferAccepted_ = false;
    bool initializationRequested_ = false;
};

}  // namespace sky
