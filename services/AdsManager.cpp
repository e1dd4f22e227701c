/*
 * Drives two ad units through SDK callbacks. Initialisation binds the handlers and starts the
 * first loads; after that a closed ad or a failed display leads straight to the next load, and a
 * failed load leads to one after a growing delay. A rewarded request parks its two actions and its
 * name in members, which the reward, hidden and display-failed callbacks use later. The weapon
 * offers are built on such a request, each with a cached flag backed by a PlayerPrefs key. Paid
 * impressions of both units end in the attribution SDK.
 */
#include "services/AdsManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "flow/IGameController.h"
#include "framework/EventSO.h"
#include "sdk/ads/AdMediation.h"
#include "sdk/ads/Reachability.h"
#include "sdk/attribution/AttributionSdk.h"
#include "services/AdsSettings.h"
#include "services/AnalyticsManager.h"
#include "services/ConsentStatus.h"
#include "services/GadsmeAdsPlayer.h"

namespace sky {

void AdsManager::Describe(TypeBuilder<AdsManager>& t) {
    t.Base<MonoBehaviour>();
    t.Field("settings", &AdsManager::settings);
    t.Field("progressWipedEvent", &AdsManager::progressWipedEvent);
    t.Inject("analyticsManager", &AdsManager::analyticsManager);
    t.Inject("gameController", &AdsManager::gameController);
    t.Method("InitializationAds", &AdsManager::InitializationAds);
    t.Method("ShowAdsForThorWeapon", &AdsManager::ShowAdsForThorWeapon);
    t.Method("ShowAdsForCapAmericaWeapon", &AdsManager::ShowAdsForCapAmericaWeapon);
}

void AdsManager::Awake() {
    // A missing asset is reported but does not stop the component, so the id getters below have to
    // cope with a null settings reference.
    if (!settings) Log::Error("AdsManager: no ad settings asset; ads stay unavailable");
    if (EventSO* wiped = progressWipedEvent.Get()) wiped->Subscribe(this, &AdsManager::OnProgressWiped);
}

void AdsManager::OnDestroy() {
    if (EventSO* wiped = progressWipedEvent.Get()) wiped->Unsubscribe(this, &AdsManager::OnProgressWiped);
}

// The cached offer flags follow the emptied store.
void AdsManager::OnProgressWiped() {
    // Without this reset the early return in ShowAdsForThorWeapon would keep the offer closed for
    // the rest of the run, although its stored key is gone.
    thorHammerOfferAccepted_ = false;
    capAmericaShieldOfferAccepted_ = false;
}

// Grows with consecutive failures up to a cap: 1 failure gives 2 s, 3 give 8 s, and 6 or more give
// 64 s. The callers increment their counter first, so the shortest delay they ask for is 2 s.
float AdsManager::RetryDelay(int failures) {
    return std::pow(2.0f, static_cast<float>(std::min(kMaxRetryExponent, failures)));
}

AdMediation& AdsManager::Sdk() const { return world().System<AdMediation>(); }

const std::string& AdsManager::InterstitialId() const {
    // Static because the method returns a reference: the fallback must outlive the call when there
    // is no settings asset. The other two id getters do the same.
    static const std::string kNone;
    return settings ? settings->interstitialApplovinId : kNone;
}
const std::string& AdsManager::RewardedId() const {
    static const std::string kNone;
    return settings ? settings->rewardedApplovinId : kNone;
}
const std::string& AdsManager::BannerId() const {
    static const std::string kNone;
    return settings ? settings->bannerApplovinId : kNone;
}

// Start-up.

void AdsManager::InitializationAds() {
    // Runs once per instance. A second pass would bind the initialised handler again, and with it
    // every unit handler and first load.
    if (initializationRequested_) return;
    initializationRequested_ = true;
    AdMediation& sdk = Sdk();
    // Bound before InitializeSdk so that the completion event cannot be missed. The consent is
    // also set first, so initialisation starts with it in place.
    sdk.onSdkInitialized.Add(Callback<>::Bind(this, &AdsManager::OnSdkInitialized));
    sdk.SetHasUserConsent(ConsentStatus::HasConsent());
    sdk.InitializeSdk();
}

// Both units start here and not in InitializationAds, so no load is requested before the SDK has
// reported that it is ready.
void AdsManager::OnSdkInitialized() {
    InitializeInterstitialAds();
    InitializeRewardedAds();
}

void AdsManager::InitializeInterstitialAds() {
    AdMediation::UnitCallbacks& c = Sdk().interstitialCallbacks;
    using S = const std::string&;
    // All handlers are bound before the first load at the end of the method, so its outcome always
    // finds a listener. Revenue goes to the handler that the rewarded unit shares.
    c.onAdLoaded.Add(Callback<S, const AdInfo&>::Bind(this, &AdsManager::OnInterstitialLoaded));
    c.onAdLoadFailed.Add(Callback<S, const AdErrorInfo&>::Bind(this, &AdsManager::OnInterstitialLoadFailed));
    c.onAdDisplayFailed.Add(
        Callback<S, const AdErrorInfo&, const AdInfo&>::Bind(this, &AdsManager::OnInterstitialDisplayFailed));
    c.onAdHidden.Add(Callback<S, const AdInfo&>::Bind(this, &AdsManager::OnInterstitialHidden));
    c.onAdRevenuePaid.Add(Callback<S, const AdInfo&>::Bind(this, &AdsManager::OnAdRevenuePaid));
    LoadInterstitial();
}

void AdsManager::InitializeRewardedAds() {
    AdMediation::UnitCallbacks& c = Sdk().rewardedCallbacks;
    using S = const std::string&;
    // Compared with the interstitial unit, this one also listens for the reward. That callback and
    // the hidden one together decide whether a request ends in its reward action or its dismiss
    // action.
    c.onAdLoaded.Add(Callback<S, const AdInfo&>::Bind(this, &AdsManager::OnRewardedAdLoaded));
    c.onAdLoadFailed.Add(Callback<S, const AdErrorInfo&>::Bind(this, &AdsManager::OnRewardedAdLoadFailed));
    c.onAdDisplayFailed.Add(
        Callback<S, const AdErrorInfo&, const AdInfo&>::Bind(this, &AdsManager::OnRewardedAdDisplayFailed));
    c.onAdDisplayed.Add(Callback<S, const AdInfo&>::Bind(this, &AdsManager::OnRewardedAdDisplayed));
    c.onAdClicked.Add(Callback<S, const AdInfo&>::Bind(this, &AdsManager::OnRewardedAdClicked));
    c.onAdHidden.Add(Callback<S, const AdInfo&>::Bind(this, &AdsManager::OnRewardedAdHidden));
    c.onAdReceivedReward.Add(
        Callback<S, const AdReward&, const AdInfo&>::Bind(this, &AdsManager::OnRewardedAdReceivedReward));
    c.onAdRevenuePaid.Add(Callback<S, const AdInfo&>::Bind(this, &AdsManager::OnAdRevenuePaid));
    LoadRewardedAd();
}

void AdsManager::LoadInterstitial() { Sdk().LoadInterstitial(InterstitialId()); }

void AdsManager::LoadRewardedAd() {
    // Each load begins a new reward cycle. Callers that still need the old flag must read it
    // before loading, as DismissIfNoReward does.
    rewardObtained_ = false;
    Sdk().LoadRewardedAd(RewardedId());
}

// Interstitial unit: kept loaded, never shown.

void AdsManager::OnInterstitialLoaded(const std::string&, const AdInfo&) { interstitialRetryAttempt_ = 0; }

void AdsManager::OnInterstitialLoadFailed(const std::string&, const AdErrorInfo&) {
    // The counter holds failures since the last successful load, which sets it back to 0, so a
    // later failure starts again from the shortest delay.
    ++interstitialRetryAttempt_;
    Invoke(&AdsManager::LoadInterstitial, RetryDelay(interstitialRetryAttempt_));
}

void AdsManager::OnInterstitialDisplayFailed(const std::string&, const AdErrorInfo&, const AdInfo&) {
    LoadInterstitial();
}

void AdsManager::OnInterstitialHidden(const std::string&, const AdInfo&) { LoadInterstitial(); }

// Rewarded unit.

bool AdsManager::IsRewardedAdAvailable() {
    // Reachability is tested first, so without a network the SDK is not asked and the unit counts
    // as unavailable even if an ad is already loaded.
    return Reachability::internetReachability() != NetworkReachability::NotReachable &&
           Sdk().IsRewardedAdReady(RewardedId());
}

void AdsManager::RequestRewardedAd(Callback<> overrideAction, const std::string& rewardName,
                                   Callback<> dismissAction) {
    // An unavailable ad answers through the caller's own dismiss action, before the members are
    // touched, so the actions stored by an earlier request stay as they were.
    if (!IsRewardedAdAvailable()) {
        dismissAction();
        return;
    }
    // The actions must be in place before ShowRewardedAd, because the SDK callbacks carry no link
    // to the request and read these members instead.
    postRewaredAction_ = std::move(overrideAction);
    dismissRewaredAction_ = std::move(dismissAction);
    AdMediation& sdk = Sdk();
    if (sdk.IsRewardedAdReady(RewardedId())) {
        // Kept for the claimed event, which is sent from the reward callback and has no other way
        // to learn which offer was watched.
        currentRewardedName_ = rewardName;
        if (analyticsManager) analyticsManager->SendRewardedAdsShownEvent(rewardName);
        sdk.ShowRewardedAd(RewardedId());
    } else {
        dismissRewaredAction_();
    }
}

void AdsManager::OnRewardedAdLoaded(const std::string&, const AdInfo&) { rewardedRetryAttempt_ = 0; }

void AdsManager::OnRewardedAdLoadFailed(const std::string&, const AdErrorInfo&) {
    ++rewardedRetryAttempt_;
    Invoke(&AdsManager::LoadRewardedAd, RetryDelay(rewardedRetryAttempt_));
}

void AdsManager::OnRewardedAdReceivedReward(const std::string&, const AdReward&, const AdInfo&) {
    // Claimed is reported before the reward action runs. The flag set at the end tells the hidden
    // handler that this showing was rewarded, so the dismiss action is skipped.
    if (analyticsManager) analyticsManager->SendRewardedAdsClaimedEvent(currentRewardedName_);
    postRewaredAction_();
    rewardObtained_ = true;
}

void AdsManager::DismissIfNoReward() {
    // The order matters: LoadRewardedAd clears rewardObtained_, so loading first would run the
    // dismiss action even after a reward was given.
    if (!rewardObtained_) dismissRewaredAction_();
    LoadRewardedAd();
}

void AdsManager::OnRewardedAdHidden(const std::string&, const AdInfo&) { DismissIfNoReward(); }

// A failed display ends the request just as closing the ad does: dismiss if there was no reward,
// then load again at once without the retry delay.
void AdsManager::OnRewardedAdDisplayFailed(const std::string&, const AdErrorInfo&, const AdInfo&) {
    DismissIfNoReward();
}

void AdsManager::OnRewardedAdDisplayed(const std::string&, const AdInfo&) {}

void AdsManager::OnRewardedAdClicked(const std::string&, const AdInfo&) {}

void AdsManager::OnAdRevenuePaid(const std::string& adUnitId, const AdInfo& adInfo) {
    SendAdRevenueInfo(adUnitId, adInfo);
}

void AdsManager::SendAdRevenueInfo(const std::string& adUnitId, const AdInfo& adInfo) {
    // Starts from the SDK's own format text, so a format other than the two mapped below is passed
    // on unchanged.
    std::string adType = adInfo.format;
    if (adInfo.format == "INTER") {
        adType = "Interstitial";
    } else if (adInfo.format == "REWARDED") {
        adType = "Rewarded";
    }
    AdRevenueEntry entry;
    entry.mediationPlatform = "Applovin";
    entry.currency = "USD";
    entry.revenue = adInfo.revenue;
    // The id comes from the callback argument and the name from the ad info. Revenue is copied as
    // it arrives and labelled USD, with no conversion here.
    entry.adUnitId = adUnitId;
    entry.adUnitName = adInfo.adUnitIdentifier;
    entry.adType = adType;
    entry.revenuePrecision = adInfo.revenuePrecision;
    entry.networkName = adInfo.networkName;
    AttributionSdk::LogAdRevenue(entry);
}

// Banner and in-world placements.

void AdsManager::ToggleBannerVisibility(bool toogle) {
    // Only hiding reaches the SDK; a request to show has no effect.
    if (!toogle) Sdk().HideBanner(BannerId());
}

void AdsManager::RegisterGadsmePlayer(GadsmeAdsPlayer* gadsmeAdsPlayer) {
    // Registering a placement switches its game object off. The attachment test comes first
    // because gameObject() is used right after it.
    if (gadsmeAdsPlayer && gadsmeAdsPlayer->isAttached()) gadsmeAdsPlayer->gameObject().SetActive(false);
}

// Weapon offers.

void AdsManager::ShowAdsForThorWeapon() {
    // The cheap cached flag is tested first, then the stored key, which covers offers accepted in
    // an earlier run. Only when both are clear is an ad requested, and the grant is left to its
    // reward action.
    if (thorHammerOfferAccepted_) return;
    thorHammerOfferAccepted_ = PlayerPrefs::GetInt(ThorHammerOfferAcceptedKey, 0) == 1;
    if (thorHammerOfferAccepted_) return;
    RequestRewardedAd(Callback<>::Bind(this, &AdsManager::GrantThorWeapon), "offer_thor_agreed", Callback<>());
}

void AdsManager::ShowAdsForCapAmericaWeapon() {
    if (capAmericaShieldOfferAccepted_) return;
    capAmericaShieldOfferAccepted_ = PlayerPrefs::GetInt(CapAmericaShieldOfferKey, 0) == 1;
    if (capAmericaShieldOfferAccepted_) return;
    RequestRewardedAd(Callback<>::Bind(this, &AdsManager::GrantCapAmericaWeapon), "offer_captain_agreed",
                      Callback<>());
}

void AdsManager::GrantThorWeapon() {
    // Granted once, whatever number of rewards arrive.
    if (thorHammerOfferAccepted_ || PlayerPrefs::GetInt(ThorHammerOfferAcceptedKey, 0) == 1) return;
    // Leaving here stores nothing, so the offer stays open and can be requested again.
    if (!gameController) {
        Log::Error("AdsManager: no game controller to grant the hammer offer");
        return;
    }
    // The resource is added before the key and the flag are set; those two close the offer for
    // later runs and for this one.
    gameController->AddResource(DropType::ThorSpell, 1);
    PlayerPrefs::SetInt(ThorHammerOfferAcceptedKey, 1);
    thorHammerOfferAccepted_ = true;
    // Uses the same event name as the shown event but goes through the generic operation, so it
    // reaches event analytics and not attribution.
    if (analyticsManager) analyticsManager->SendAppMetricaEvent("rewarded_ads_shown", "reward_type", "GotThor");
}

void AdsManager::GrantCapAmericaWeapon() {
    // Follows the same steps as GrantThorWeapon with its own key and flag, so accepting one offer
    // leaves the other open.
    if (capAmericaShieldOfferAccepted_ || PlayerPrefs::GetInt(CapAmericaShieldOfferKey, 0) == 1) return;
    if (!gameController) {
        Log::Error("AdsManager: no game controller to grant the shield offer");
        return;
    }
    gameController->AddResource(DropType::CapAmericaSpell, 1);
    PlayerPrefs::SetInt(CapAmericaShieldOfferKey, 1);
    capAmericaShieldOfferAccepted_ = true;
    if (analyticsManager) analyticsManager->SendAppMetricaEvent("rewarded_ads_shown", "reward_type", "GotCaptain");
}

}  // namespace sky
