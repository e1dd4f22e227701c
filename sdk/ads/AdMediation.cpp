/*
 * Plays scripted ad outcomes through the callbacks of an ad service. Load and Show change the
 * unit's state at once but only queue the callbacks, which DeliverDue runs after the world's
 * update once their time has come. A unit goes from loading to loaded to showing and back to idle,
 * and takes no new load until it is idle. A show is either timed by the script or handed to an
 * AdCard, whose reports continue the same sequence.
 */
#include "sdk/ads/AdMediation.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "sdk/ads/AdCard.h"

namespace sky {

AdMediation::AdMediation(World& world) : world_(world) {
    phaseId_ = world_.AddPhaseCallback(WorldPhase::AfterUpdate, [this] { DeliverDue(); });
}

// The phase callback captures `this`, so it must go before the object does. A card still open may
// live longer and has to forget its owner.
AdMediation::~AdMediation() {
    world_.RemovePhaseCallback(phaseId_);
    if (AdCard* c = card_.Get()) c->Detach();
}

double AdMediation::Now() const { return world_.time().realtime; }

// A negative delay counts as zero. The sequence number records posting order for entries that fall
// due at the same moment.
void AdMediation::Post(float delay, std::function<void()> fn) {
    queue_.push_back({Now() + std::max(0.0f, delay), nextSequence_++, std::move(fn)});
}

void AdMediation::DeliverDue() {
    // Callbacks may queue more; those wait for a later delivery.
    const double now = Now() + kTimeTolerance;
    // Due entries are moved out before any runs, since a callback may call Post and change the
    // queue while it is being walked.
    std::vector<Pending> due;
    for (auto it = queue_.begin(); it != queue_.end();) {
        if (it->due <= now) {
            due.push_back(std::move(*it));
            it = queue_.erase(it);
        } else {
            ++it;
        }
    }
    // Ties keep posting order: with a show duration of 0, the displayed callback still comes
    // before the hidden one.
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
    });
    for (Pending& p : due) p.fn();
}

void AdMediation::SetHasUserConsent(bool hasConsent) {
    hasUserConsent_ = hasConsent;
    consentSet_ = true;
}

void AdMediation::InitializeSdk() {
    // Repeated calls are ignored, both while the start is pending and after it, so listeners hear
    // of one initialisation.
    if (initializing_ || initialized_) return;
    initializing_ = true;
    Post(script_.initializationDelay, [this] {
        initializing_ = false;
        // Set before the listeners run, so a Load made from inside the callback already counts as
        // initialised.
        initialized_ = true;
        onSdkInitialized.Invoke();
    });
}

AdMediation::UnitState& AdMediation::StateOf(AdUnitKind kind, const std::string& adUnitId) {
    // The first use of a unit creates its idle state. The kind is part of the key, so the same id
    // used for both kinds has two separate states.
    return units_[{kind, adUnitId}];
}

AdInfo AdMediation::MakeInfo(AdUnitKind kind, const std::string& adUnitId) const {
    const AdUnitScript& s = kind == AdUnitKind::Rewarded ? script_.rewarded : script_.interstitial;
    AdInfo info;
    info.adUnitIdentifier = adUnitId;
    info.format = !s.format.empty() ? s.format : (kind == AdUnitKind::Rewarded ? "REWARDED" : "INTER");
    info.networkName = s.networkName;
    info.revenue = s.revenue;
    info.revenuePrecision = s.revenuePrecision;
    return info;
}

// The counter counts requests, including those dropped below because the unit is busy; a dropped
// request gets no callback.
void AdMediation::Load(AdUnitKind kind, const std::string& adUnitId) {
    (kind == AdUnitKind::Rewarded ? rewardedLoads_ : interstitialLoads_) += 1;
    UnitState& state = StateOf(kind, adUnitId);
    if (state.loading || state.loaded || state.showing) return;  // one ad per unit at a time
    AdUnitScript& s = ScriptOf(kind);
    AdLoadResult result = s.defaultLoad;
    // Scripted results are used up one per accepted load, then the default applies: with loads
    // {Fail, Fill}, the third load gets defaultLoad.
    if (!s.loads.empty()) {
        result = s.loads.front();
        s.loads.pop_front();
    }
    // Decided when the load is requested: initialisation that finishes during the delay does not
    // rescue it. The scripted result taken above is used up all the same.
    if (!initialized_) result = AdLoadResult::Fail;
    state.loading = true;
    const int failureCode = initialized_ ? s.loadFailureCode : -1;
    Post(s.loadDelay, [this, kind, adUnitId, result, failureCode] {
        UnitState& st = StateOf(kind, adUnitId);
        // Cleared before either callback, so a failure handler can request the next load at once;
        // likewise `loaded` is set before its callback so the handler can show the ad.
        st.loading = false;
        if (result == AdLoadResult::Fill) {
            st.loaded = true;
            CallbacksOf(kind).onAdLoaded.Invoke(adUnitId, MakeInfo(kind, adUnitId));
        } else {
            AdErrorInfo error{failureCode, failureCode == -1 ? "SDK not initialised" : "No fill"};
            CallbacksOf(kind).onAdLoadFailed.Invoke(adUnitId, error);
        }
    });
}

bool AdMediation::IsReady(AdUnitKind kind, const std::string& adUnitId) {
    AdUnitScript& s = ScriptOf(kind);
    // Scripted answers override the real state, and each call uses one up. Show does not consult
    // them: a scripted true for a unit that is not loaded still ends in a display failure.
    if (!s.readyAnswers.empty()) {
        const bool answer = s.readyAnswers.front();
        s.readyAnswers.pop_front();
        return answer;
    }
    const UnitState& state = StateOf(kind, adUnitId);
    return state.loaded && !state.showing;
}

bool AdMediation::UseCard() const {
    switch (presentation_) {
        case AdPresentation::Scripted: return false;
        case AdPresentation::Card: return true;
        case AdPresentation::Automatic: break;
    }
    // In automatic mode a card appears only when there is an on-screen window; without a renderer
    // or window, or with an offscreen one, the show is scripted.
    const RenderSystem* rs = world_.FindSystem<RenderSystem>();
    return rs && rs->window() && !rs->window()->offscreen();
}

void AdMediation::Show(AdUnitKind kind, const std::string& adUnitId) {
    (kind == AdUnitKind::Rewarded ? rewardedShows_ : interstitialShows_) += 1;
    UnitState& state = StateOf(kind, adUnitId);
    const AdInfo info = MakeInfo(kind, adUnitId);
    // One card at a time across all units. A refused show leaves `loaded` untouched, so an ad
    // turned away by another unit's card can still be shown later.
    if (!state.loaded || state.showing || card_) {
        Post(0, [this, kind, adUnitId, info] {
            CallbacksOf(kind).onAdDisplayFailed.Invoke(adUnitId, AdErrorInfo{-23, "Ad not ready"}, info);
        });
        return;
    }
    state.loaded = false;  // an ad is shown once
    if (UseCard()) {
        ShowCard(kind, adUnitId, info);
    } else {
        ShowScripted(kind, adUnitId, info);
    }
}

void AdMediation::ShowScripted(AdUnitKind kind, const std::string& adUnitId, const AdInfo& info) {
    AdUnitScript& s = ScriptOf(kind);
    AdShowResult result = s.defaultShow;
    if (!s.shows.empty()) {
        result = s.shows.front();
        s.shows.pop_front();
    }
    // Show has already cleared `loaded`, so after a display failure the unit needs a new load.
    // `showing` was never set and does not block it.
    if (result == AdShowResult::DisplayFail) {
        Post(0, [this, kind, adUnitId, info] {
            CallbacksOf(kind).onAdDisplayFailed.Invoke(adUnitId, AdErrorInfo{-1, "Display failed"}, info);
        });
        return;
    }
    StateOf(kind, adUnitId).showing = true;
    Post(0, [this, kind, adUnitId, info] {
        CallbacksOf(kind).onAdDisplayed.Invoke(adUnitId, info);
        CallbacksOf(kind).onAdRevenuePaid.Invoke(adUnitId, info);
    });
    // An interstitial scripted as RewardThenClose just closes.
    const bool reward = result == AdShowResult::RewardThenClose && kind == AdUnitKind::Rewarded;
    const AdReward r{s.rewardLabel, s.rewardAmount};
    Post(s.showDuration, [this, kind, adUnitId, info, reward, r] {
        if (reward) CallbacksOf(kind).onAdReceivedReward.Invoke(adUnitId, r, info);
        // The reward comes first, then the unit is freed, then the hidden callback runs, so its
        // handler can load the next ad for this unit straight away.
        StateOf(kind, adUnitId).showing = false;
        CallbacksOf(kind).onAdHidden.Invoke(adUnitId, info);
    });
}

void AdMediation::ShowCard(AdUnitKind kind, const std::string& adUnitId, const AdInfo& info) {
    StateOf(kind, adUnitId).showing = true;
    // The card reports without arguments, so what it shows is remembered here for OnCardCompleted
    // and OnCardClosed.
    cardKind_ = kind;
    cardUnit_ = adUnitId;
    cardInfo_ = info;
    cardRewarded_ = false;
    card_ = Ref<AdCard>(&AdCard::Create(*this, kind == AdUnitKind::Rewarded, kCardSeconds));
    Post(0, [this, kind, adUnitId, info] {
        CallbacksOf(kind).onAdDisplayed.Invoke(adUnitId, info);
        CallbacksOf(kind).onAdRevenuePaid.Invoke(adUnitId, info);
    });
}

void AdMediation::OnCardCompleted() {
    if (cardKind_ != AdUnitKind::Rewarded || cardRewarded_) return;
    cardRewarded_ = true;
    // Copied for the queued callback, because another card may overwrite the members before it is
    // delivered.
    const std::string unit = cardUnit_;
    const AdInfo info = cardInfo_;
    const AdReward r{script_.rewarded.rewardLabel, script_.rewarded.rewardAmount};
    Post(0, [this, unit, info, r] { rewardedCallbacks.onAdReceivedReward.Invoke(unit, r, info); });
}

void AdMediation::OnCardClosed() {
    if (AdCard* c = card_.Get()) {
        // Detached before it is destroyed, so the dying card cannot report again.
        c->Detach();
        Destroy(c->gameObject());
    }
    // The card slot is free at once, but the unit stays `showing` until the queued callback:
    // another unit may show in between, this one may not. Closing before the countdown ends brings
    // this hidden callback with no reward before it.
    card_ = Ref<AdCard>();
    const AdUnitKind kind = cardKind_;
    const std::string unit = cardUnit_;
    const AdInfo info = cardInfo_;
    Post(0, [this, kind, unit, info] {
        StateOf(kind, unit).showing = false;
        CallbacksOf(kind).onAdHidden.Invoke(unit, info);
    });
}

AdCard* AdMediation::card() const { return card_.Get(); }

void AdMediation::HideBanner(const std::string& adUnitId) { bannerHidden_[adUnitId] = true; }

bool AdMediation::IsBannerHidden(const std::string& adUnitId) const {
    // Looked up without inserting; a unit that was never hidden counts as not hidden.
    auto it = bannerHidden_.find(adUnitId);
    return it != bannerHidden_.end() && it->second;
}

}  // namespace sky
