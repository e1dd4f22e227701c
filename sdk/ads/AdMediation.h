#pragma once
// Stand-in of the ad-mediation SDK, one per world (`world.System<AdMediation>()`).
//
// The SDK is told the user's consent, initialised (the done callback
// follows), and then serves ad units by id: an interstitial kind and a
// rewarded kind, each with load, ready test and show, and a banner that can
// be hidden. Every callback is queued and delivered on the main thread in
// the world's AfterUpdate phase, never inside the call that caused it, in
// due order (seconds of the world's unscaled clock: real time in a window,
// the fixed frame clock headless, so scripted runs repeat) then call order.
//
// A shown ad is either a full-screen card of our own with a countdown and
// a close button (window builds: closing before the countdown ends pays no
// reward), or scripted (headless runs and tests: AdMediationScript).
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "sdk/ads/AdInfo.h"
#include "sdk/ads/AdMediationScript.h"

namespace sky {

class AdCard;

enum class AdPresentation {
    Automatic,  // a card when the world draws to an on-screen window, else scripted
    Scripted,
    Card,
};

enum class AdUnitKind { Interstitial, Rewarded };

class AdMediation : public WorldSystem {
public:
    static constexpr float kCardSeconds = 5.0f;

    using AdCallbacks = CallbackList<const std::string&, const AdInfo&>;
    using ErrorCallbacks = CallbackList<const std::string&, const AdErrorInfo&>;
    using DisplayErrorCallbacks = CallbackList<const std::string&, const AdErrorInfo&, const AdInfo&>;
    using RewardCallbacks = CallbackList<const std::string&, const AdReward&, const AdInfo&>;

    struct UnitCallbacks {
        AdCallbacks onAdLoaded;
        ErrorCallbacks onAdLoadFailed;
        DisplayErrorCallbacks onAdDisplayFailed;
        AdCallbacks onAdDisplayed;
        AdCallbacks onAdClicked;
        AdCallbacks onAdHidden;
        AdCallbacks onAdRevenuePaid;
        RewardCallbacks onAdReceivedReward;  // rewarded units only
    };

    explicit AdMediation(World& world);
    ~AdMediation() override;
    AdMediation(const AdMediation&) = delete;
    AdMediation& operator=(const AdMediation&) = delete;

    AdMediationScript& script() { return script_; }
    void SetPresentation(AdPresentation p) { presentation_ = p; }
    AdPresentation presentation() const { return presentation_; }

    // SDK.
    void SetHasUserConsent(bool hasConsent);
    bool hasUserConsent() const { return hasUserConsent_; }
    bool consentWasSet() const { return consentSet_; }
    void InitializeSdk();
    bool isInitialized() const { return initialized_; }
    CallbackList<> onSdkInitialized;

    // Interstitial unit.
    UnitCallbacks interstitialCallbacks;
    void LoadInterstitial(const std::string& adUnitId) { Load(AdUnitKind::Interstitial, adUnitId); }
    bool IsInterstitialReady(const std::string& adUnitId) { return IsReady(AdUnitKind::Interstitial, adUnitId); }
    void ShowInterstitial(const std::string& adUnitId) { Show(AdUnitKind::Interstitial, adUnitId); }

    // Rewarded unit.
    UnitCallbacks rewardedCallbacks;
    void LoadRewardedAd(const std::string& adUnitId) { Load(AdUnitKind::Rewarded, adUnitId); }
    bool IsRewardedAdReady(const std::string& adUnitId) { return IsReady(AdUnitKind::Rewarded, adUnitId); }
    void ShowRewardedAd(const std::string& adUnitId) { Show(AdUnitKind::Rewarded, adUnitId); }

    // Banner: nothing is drawn; the stand-in only keeps the hidden state.
    void HideBanner(const std::string& adUnitId);
    bool IsBannerHidden(const std::string& adUnitId) const;

    // Observation for tests and tools.
    int loadRequests(AdUnitKind kind) const { return kind == AdUnitKind::Rewarded ? rewardedLoads_ : interstitialLoads_; }
    int showRequests(AdUnitKind kind) const { return kind == AdUnitKind::Rewarded ? rewardedShows_ : interstitialShows_; }
    std::size_t pendingCallbacks() const { return queue_.size(); }
    // The card on screen, or null.
    AdCard* card() const;
    // Delivers every queued callback that is due now (what the phase runs).
    void DeliverDue();

private:
    friend class AdCard;

    struct UnitState {
        bool loading = false;
        bool loaded = false;
        bool showing = false;
    };
    struct Pending {
        double due;
        std::uint64_t sequence;
        std::function<void()> fn;
    };

    void Load(AdUnitKind kind, const std::string& adUnitId);
    bool IsReady(AdUnitKind kind, const std::string& adUnitId);
    void Show(AdUnitKind kind, const std::string& adUnitId);
    void ShowScripted(AdUnitKind kind, const std::string& adUnitId, const AdInfo& info);
    void ShowCard(AdUnitKind kind, const std::string& adUnitId, const AdInfo& info);
    void OnCardCompleted();
    void OnCardClosed();
    bool UseCard() const;
    AdInfo MakeInfo(AdUnitKind kind, const std::string& adUnitId) const;
    AdUnitScript& ScriptOf(AdUnitKind kind) { return kind == AdUnitKind::Rewarded ? script_.rewarded : script_.interstitial; }
    UnitCallbacks& CallbacksOf(AdUnitKind kind) {
        return kind == AdUnitKind::Rewarded ? rewardedCallbacks : interstitialCallbacks;
    }
    UnitState& StateOf(AdUnitKind kind, const std::string& adUnitId);
    void Post(float delay, std::function<void()> fn);
    double Now() const;

    World& world_;
    int phaseId_ = 0;
    AdMediationScript script_;
    AdPresentation presentation_ = AdPresentation::Automatic;
    bool hasUserConsent_ = false;
    bool consentSet_ = false;
    bool initializing_ = false;
    bool initialized_ = false;
    std::map<std::pair<AdUnitKind, std::string>, UnitState> units_;
    std::map<std::string, bool> bannerHidden_;
    std::vector<Pending> queue_;
    std::uint64_t nextSequence_ = 1;
    int interstitialLoads_ = 0;
    int rewardedLoads_ = 0;
    int interstitialShows_ = 0;
    int rewardedShows_ = 0;

    // The card being shown.
    Ref<AdCard> card_;
    AdUnitKind cardKind_ = AdUnitKind::Rewarded;
    std::string cardUnit_;
    AdInfo cardInfo_;
    bool cardRewarded_ = false;
};

}  // namespace sky
