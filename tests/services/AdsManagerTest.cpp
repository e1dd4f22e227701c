// The ad service over the scripted mediation SDK: start-up with the settled
// consent, the rewarded cycle (reward then hidden, closed early, display
// failure, not ready, no network), the load back-off on game time, revenue
// forwarding, the weapon offers stored once, banner and placements.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "sdk/ads/AdMediation.h"
#include "services/AdsManager.h"
#include "services/AdsSettings.h"
#include "services/AnalyticsManager.h"
#include "services/GadsmeAdsPlayer.h"
#include "tests/services/ServicesTestSupport.h"

namespace sky::test {
namespace {

// Drives the ad service against a mediation SDK whose answers are scripted, and checks the outcome
// through call counters, SDK request counts, stored preferences and recorded events. The fixture
// builds the scene; a test then sets the script, makes a request and steps the world, because
// loads and show results arrive on later frames. Tests that replace the world also reset the
// registry and add a new probe, since the old probe belonged to the old world. The probe supplies
// the reward and dismiss actions of a request, so a test can see which one ran and how often.
class ActionProbe : public MonoBehaviour {
public:
    void Reward() { ++rewards; }
    void Dismiss() { ++dismisses; }
    int rewards = 0;
    int dismisses = 0;
};

// Owns the settings, while the probe and the game controller belong to the current world. Both raw
// pointers therefore have to be set again after the world is replaced: the test does it for the
// probe, Service() for the controller.
class AdsManagerTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        settings = std::make_unique<AdsSettings>();
        // These values pass the settings' own form check: a key of 86 characters and ids of 16
        // lower-case ones. The last test counts on that when it expects no invalid fields.
        settings->applovinKey = std::string(86, 'k');
        settings->interstitialApplovinId = "00000000000000aa";
        settings->rewardedApplovinId = "00000000000000bb";
        settings->bannerApplovinId = "00000000000000cc";
        probe = &Add<ActionProbe>("Probe");
    }
    void TearDown() override {
        // The base class tears down first and the settings go last, because the service refers to
        // them through a Ref without owning them.
        ServicesTest::TearDown();
        settings.reset();
    }

    // Looks the SDK up in the current world on each call, so after a world is replaced it returns
    // the new SDK, whose script has to be set again. A reference kept from before the replacement
    // must not be used.
    AdMediation& Sdk() {
        AdMediation& s = world->System<AdMediation>();
        s.SetPresentation(AdPresentation::Scripted);
        return s;
    }
    // The services scene: analytics, a game controller, the ad service and
    // the registry; then the SDK start-up and the first loads.
    AdsManager& Service(bool initialize = true) {
        // Called for its side effect: the scripted presentation is chosen before the service is
        // created.
        Sdk();
        Add<AnalyticsManager>("Analytics");
        game = &Add<FakeGameController>("Game");
        GameObject& go = GameObject::Create("Ads");
        // The object stays inactive while the component is added, so the settings are already in
        // place when activation lets the service start.
        go.SetActive(false);
        AdsManager& ads = go.AddComponent<AdsManager>();
        ads.settings = Ref<AdsSettings>(settings.get());
        go.SetActive(true);
        StartRegistry();
        if (initialize) {
            // The SDK reports that it is ready on a later frame and the first loads follow from
            // that, so a test that skips this step sees no loads yet.
            ads.InitializationAds();
            world->StepFrames(2);
        }
        // Start-up events are dropped here, so a test's expected list begins with its own request.
        analytics.Clear();
        return ads;
    }
    void Request(AdsManager& ads, const std::string& reward = "revive_hero") {
        ads.RequestRewardedAd(Callback<>::Bind(probe, &ActionProbe::Reward), reward,
                              Callback<>::Bind(probe, &ActionProbe::Dismiss));
    }
    const std::string& RewardedId() const { return settings->rewardedApplovinId; }

    std::unique_ptr<AdsSettings> settings;
    ActionProbe* probe = nullptr;
    FakeGameController* game = nullptr;
};

TEST_F(AdsManagerTest, SdkIsToldTheConsentTheConsentSceneSettled) {
    struct Case {
        const char* what;
        // Zero means that the preference is left unset, not that a refusal is stored.
        int playerConsent;
        std::optional<ConsentChoice> pluginChoice;  // none: the plug-in settled nothing
        bool expected;
    };
    // The choice made in the form outranks the stored policy consent: "form declined" has
    // PlayerConsent at 1 and still expects false. With no form choice, the stored value decides.
    const Case cases[] = {
        {"nothing settled", 0, std::nullopt, false},
        {"privacy policy accepted", 1, std::nullopt, true},
        {"form accepted", 0, ConsentChoice::Accepted, true},
        {"form declined", 1, ConsentChoice::Declined, false},
        {"form closed without a choice", 0, ConsentChoice::None, false},
    };
    for (const Case& c : cases) {
        world = std::make_unique<World>();
        // The registry, the preferences and the consent status are reset by hand, because a new
        // world alone does not clear them and one case would leak into the next.
        SystemsManager::ResetRegistry();
        PlayerPrefs::DeleteAll();
        ConsentStatus::ResetForTesting();
        if (c.playerConsent) PlayerPrefs::SetInt("PlayerConsent", 1);
        if (c.pluginChoice) ConsentStatus::RecordPluginChoice(*c.pluginChoice);
        probe = &Add<ActionProbe>("Probe");
        Service();
        // Checked for the negative cases too: the SDK must be told "no" explicitly rather than be
        // left without an answer.
        EXPECT_TRUE(Sdk().consentWasSet()) << c.what;
        EXPECT_EQ(Sdk().hasUserConsent(), c.expected) << c.what;
    }
}

TEST_F(AdsManagerTest, InitializationSetsUpBothUnitsOnceTheSdkIsReady) {
    // The SDK start-up is left to the test, which can then look at the load counts before any
    // frame has run.
    AdsManager& ads = Service(false);
    ads.InitializationAds();
    EXPECT_EQ(Sdk().loadRequests(AdUnitKind::Rewarded), 0);  // the done callback comes later
    world->StepFrames(2);
    EXPECT_TRUE(Sdk().isInitialized());
    EXPECT_EQ(Sdk().loadRequests(AdUnitKind::Interstitial), 1);
    EXPECT_EQ(Sdk().loadRequests(AdUnitKind::Rewarded), 1);
    EXPECT_TRUE(ads.IsRewardedAdAvailable());
    ads.InitializationAds();  // a second start changes nothing
    world->StepFrames(2);
    EXPECT_EQ(Sdk().loadRequests(AdUnitKind::Rewarded), 1);
}

TEST_F(AdsManagerTest, FailedLoadsRetryAfterPowersOfTwoSecondsOfGameTimeCappedAt64) {
    AdMediation& sdk = Sdk();
    // Results are used up in order, one per load: seven failures, the fill that ends the back-off,
    // then one more failure for the second half of the test.
    sdk.script().rewarded.loads = {AdLoadResult::Fail, AdLoadResult::Fail, AdLoadResult::Fail, AdLoadResult::Fail,
                                   AdLoadResult::Fail, AdLoadResult::Fail, AdLoadResult::Fail, AdLoadResult::Fill,
                                   AdLoadResult::Fail};
    std::vector<double> failedAt;
    std::vector<double> loadedAt;
    sdk.rewardedCallbacks.onAdLoadFailed.Add(Callback<const std::string&, const AdErrorInfo&>::Free(
        1, [&](const std::string&, const AdErrorInfo&) { failedAt.push_back(Time::timeAsDouble()); }));
    AdsManager& ads = Service(false);
    ads.InitializationAds();
    std::vector<double> requestedAt;
    int seen = 0;
    // The expected waits add up to 190 s. The loop normally ends at the eighth request; the frame
    // limit only keeps it from running on if a reload never comes.
    for (int frame = 0; frame < 4 * 260 && requestedAt.size() < 8; ++frame) {
        world->Step();
        // The request count is polled after each frame, so a rise gives the game time of the frame
        // in which the load was requested.
        if (sdk.loadRequests(AdUnitKind::Rewarded) > seen) {
            seen = sdk.loadRequests(AdUnitKind::Rewarded);
            requestedAt.push_back(Time::timeAsDouble());
        }
    }
    ASSERT_EQ(requestedAt.size(), 8u);
    ASSERT_EQ(failedAt.size(), 7u);
    const double expected[] = {2, 4, 8, 16, 32, 64, 64};
    // Request 0 is the first load and failure i comes before request i + 1, so each wait is
    // measured from the failure and not from the request before it. The wait doubles from 2 s to
    // 64 s at the sixth failure, and the seventh stays at 64 s instead of going to 128 s.
    for (int i = 0; i < 7; ++i) EXPECT_DOUBLE_EQ(requestedAt[i + 1] - failedAt[i], expected[i]) << "failure " << i + 1;
    // The eighth load has been requested but not yet answered, so the counter still holds the
    // seven failures. It returns to zero only with the fill one frame later.
    EXPECT_EQ(ads.rewardedRetryAttempt(), 7);
    world->Step();
    EXPECT_EQ(ads.rewardedRetryAttempt(), 0);  // the eighth load filled
    EXPECT_TRUE(ads.IsRewardedAdAvailable());

    // After a success the sequence starts over at 2 s.
    Request(ads);
    world->StepFrames(2);  // shown, hidden, reloaded: that load fails
    ASSERT_EQ(failedAt.size(), 8u);
    const int before = sdk.loadRequests(AdUnitKind::Rewarded);
    // The two steps bracket the 2 s wait: nothing at 1.75 s, one new request at 2 s. Had the fill
    // not reset the counter, this eighth failure would wait 64 s.
    world->StepSeconds(1.75f);
    EXPECT_EQ(sdk.loadRequests(AdUnitKind::Rewarded), before);
    world->StepSeconds(0.25f);
    EXPECT_EQ(sdk.loadRequests(AdUnitKind::Rewarded), before + 1);
    // A very large attempt number must still give the cap and not overflow on the way there.
    EXPECT_EQ(AdsManager::RetryDelay(100), 64.0f);
}

TEST_F(AdsManagerTest, PausedGameHoldsTheReload) {
    Sdk().script().rewarded.loads = {AdLoadResult::Fail};
    Service(false).InitializationAds();
    world->StepFrames(3);  // initialised, loaded, failed
    ASSERT_EQ(Sdk().loadRequests(AdUnitKind::Rewarded), 1);
    Time::SetTimeScale(0.0f);
    // Far longer than the 2 s wait after a first failure, but with a time scale of zero the game
    // time does not advance, so the reload stays pending.
    world->StepSeconds(30.0f);
    EXPECT_EQ(Sdk().loadRequests(AdUnitKind::Rewarded), 1);
    Time::SetTimeScale(1.0f);
    // Once time runs again the pending wait completes: 2.25 s covers the 2 s delay with a little
    // to spare.
    world->StepSeconds(2.25f);
    EXPECT_EQ(Sdk().loadRequests(AdUnitKind::Rewarded), 2);
}

TEST_F(AdsManagerTest, RewardThenHiddenRunsOnlyTheRewardAction) {
    AdsManager& ads = Service();
    const int loads = Sdk().loadRequests(AdUnitKind::Rewarded);
    Request(ads);
    // The name is kept as soon as the request is made, before the frame that delivers the result.
    EXPECT_EQ(ads.currentRewardedName(), "revive_hero");
    world->Step();
    EXPECT_EQ(probe->rewards, 1);
    EXPECT_EQ(probe->dismisses, 0);
    EXPECT_EQ(Sdk().loadRequests(AdUnitKind::Rewarded), loads + 1);  // loaded again after the close
    EXPECT_FALSE(ads.rewardObtained());                              // cleared by the reload
    // The complete list in order: the shown event goes to attribution first, the revenue follows,
    // and the claim comes last. An extra or repeated event would fail as well.
    EXPECT_EQ(Events(), (std::vector<std::string>{
                            "attribution:rewarded_ads_shown[reward_type,revive_hero]",
                            "rewarded_ads_shown(reward_type:string=revive_hero)",
                            "attribution:revenue",
                            "rewarded_ads_claimed(reward_type:string=revive_hero)",
                        }));
}

TEST_F(AdsManagerTest, ClosedEarlyOrUndisplayableRunsOnlyTheDismissAction) {
    for (AdShowResult result : {AdShowResult::CloseWithoutReward, AdShowResult::DisplayFail}) {
        AdsManager& ads = Service();
        // Set after Service(), when the first ad is already loaded; the result applies to the next
        // show.
        Sdk().script().rewarded.shows = {result};
        probe->rewards = probe->dismisses = 0;
        const int loads = Sdk().loadRequests(AdUnitKind::Rewarded);
        Request(ads, "MissionResultBonus");
        world->Step();
        EXPECT_EQ(probe->rewards, 0);
        // A failed display has to end like an early close. Otherwise the requester would wait for
        // an answer that never comes.
        EXPECT_EQ(probe->dismisses, 1);
        EXPECT_EQ(Sdk().loadRequests(AdUnitKind::Rewarded), loads + 1);
        const auto names = EventNames();
        EXPECT_EQ(std::count(names.begin(), names.end(), "rewarded_ads_claimed"), 0);
        // Prepares the next pass, which builds a second scene through Service(). The probe has to
        // be added again because it went away with the old world.
        world = std::make_unique<World>();
        SystemsManager::ResetRegistry();
        probe = &Add<ActionProbe>("Probe");
    }
}

TEST_F(AdsManagerTest, NoAdAvailableDismissesAtOnceWithoutAnalytics) {
    struct Case {
        const char* what;
        bool reachable;
        bool filled;
        // Answers given in turn to the readiness query. With {true, false} the first check passes
        // and the one made at show time fails.
        std::deque<bool> readyAnswers;
    };
    const Case cases[] = {
        {"no network", false, true, {}},
        {"nothing loaded", true, false, {}},
        {"ready, then not ready at show time", true, true, {true, false}},
    };
    for (const Case& c : cases) {
        world = std::make_unique<World>();
        SystemsManager::ResetRegistry();
        probe = &Add<ActionProbe>("Probe");
        Reachability::SetReachabilityForTesting(c.reachable ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                            : NetworkReachability::NotReachable);
        // Has to be set before Service(), because the first load is already requested during
        // start-up.
        if (!c.filled) Sdk().script().rewarded.defaultLoad = AdLoadResult::Fail;
        AdsManager& ads = Service();
        // Set after start-up, so the answers are there for the checks that this request makes.
        Sdk().script().rewarded.readyAnswers = c.readyAnswers;
        Request(ads);
        // No frame has run yet, so the dismiss action must have been called from within the
        // request itself. The check after two more frames shows that it is not called a second
        // time.
        EXPECT_EQ(probe->dismisses, 1) << c.what << ": at once";
        world->StepFrames(2);
        EXPECT_EQ(probe->dismisses, 1) << c.what;
        EXPECT_EQ(probe->rewards, 0) << c.what;
        EXPECT_EQ(Sdk().showRequests(AdUnitKind::Rewarded), 0) << c.what;
        // Holds for the third case too, where the ad looked ready at first: the shown event must
        // not go out before the ad can really be shown.
        EXPECT_TRUE(EventNames().empty()) << c.what;
    }
    // Without a dismiss action nothing runs at all, and nothing is shown.
    Reachability::SetReachabilityForTesting(NetworkReachability::NotReachable);
    probe->rewards = probe->dismisses = 0;
    // Reuses the world of the last case with the network now off. The dismiss callback is empty,
    // so the service has to cope with having nothing to call.
    world->FindObjectOfType<AdsManager>()->RequestRewardedAd(Callback<>::Bind(probe, &ActionProbe::Reward),
                                                             "revive_hero", Callback<>());
    world->StepFrames(2);
    EXPECT_EQ(probe->rewards, 0);
    EXPECT_EQ(probe->dismisses, 0);
    EXPECT_EQ(Sdk().showRequests(AdUnitKind::Rewarded), 0);
    EXPECT_TRUE(EventNames().empty());
}

// Counts into storage that outlives the requester.
class CountingRequester : public MonoBehaviour {
public:
    void Reward() { ++*rewards; }
    void Dismiss() { ++*dismisses; }
    // Both pointers have to be set before an action can run, as the actions write through them
    // without a check.
    int* rewards = nullptr;
    int* dismisses = nullptr;
};

TEST_F(AdsManagerTest, ActionsOfADestroyedRequesterAreSkipped) {
    for (AdShowResult result : {AdShowResult::RewardThenClose, AdShowResult::CloseWithoutReward}) {
        world = std::make_unique<World>();
        SystemsManager::ResetRegistry();
        probe = &Add<ActionProbe>("Probe");
        AdsManager& ads = Service();
        // Keeps the ad on screen for a second, which leaves time to destroy the requester between
        // the request and the result.
        Sdk().script().rewarded.showDuration = 1.0f;
        Sdk().script().rewarded.shows = {result};
        int rewards = 0, dismisses = 0;
        CountingRequester& requester = Add<CountingRequester>("Requester");
        requester.rewards = &rewards;
        requester.dismisses = &dismisses;
        ads.RequestRewardedAd(Callback<>::Bind(&requester, &CountingRequester::Reward), "revive_hero",
                              Callback<>::Bind(&requester, &CountingRequester::Dismiss));
        // The requester is gone from here on and its reference must not be used. The results are
        // read from the two local counters instead.
        DestroyImmediate(&requester.gameObject());
        world->StepSeconds(2.0f);
        EXPECT_EQ(Sdk().showRequests(AdUnitKind::Rewarded), 1);
        EXPECT_EQ(rewards, 0);
        EXPECT_EQ(dismisses, 0);
        const auto names = EventNames();
        // Only the requester's action is skipped. The service still does its own part, so a
        // rewarded ad is reported as claimed even though nobody is left to receive the reward.
        EXPECT_EQ(std::count(names.begin(), names.end(), "rewarded_ads_claimed"),
                  result == AdShowResult::RewardThenClose ? 1 : 0);
    }
}

TEST_F(AdsManagerTest, RevenueIsForwardedToAttributionWithItsAdType) {
    struct Case {
        std::string format;
        std::string adType;
    };
    // Two formats are translated and others pass through unchanged: "INTER" becomes
    // "Interstitial", while "BANNER" stays as it is.
    const Case cases[] = {{"REWARDED", "Rewarded"}, {"INTER", "Interstitial"}, {"BANNER", "BANNER"},
                            {"rewarded", "rewarded"}};  // matched exactly, case included
    for (const Case& c : cases) {
        world = std::make_unique<World>();
        SystemsManager::ResetRegistry();
        probe = &Add<ActionProbe>("Probe");
        // The ad's details are scripted before Service(), so they are in place for the ad loaded
        // at start-up.
        AdUnitScript& s = Sdk().script().rewarded;
        s.format = c.format;
        s.revenue = 0.0125;
        s.networkName = "TestNet";
        s.revenuePrecision = "exact";
        AdsManager& ads = Service();
        Request(ads);
        world->Step();
        const auto revenue = analytics.records(AnalyticsService::Attribution);
        ASSERT_EQ(revenue.size(), 2u) << c.format;  // the shown event, then the revenue
        ASSERT_TRUE(revenue[1].adRevenue) << c.format;
        // The ad unit id is expected in two fields. Revenue, precision and network name arrive as
        // scripted, while "Applovin" and "USD" do not come from the script.
        const AdRevenueEntry expected{"Applovin", "USD", 0.0125, RewardedId(), RewardedId(), c.adType, "exact", "TestNet"};
        EXPECT_EQ(*revenue[1].adRevenue, expected) << c.format;
    }
}

TEST_F(AdsManagerTest, EachWeaponOfferGrantsItsSpellOnce) {
    struct Offer {
        const char* key;
        const char* rewardName;
        DropType spell;
        const char* granted;
        // A pointer to member function, so one loop body can run both offers.
        void (AdsManager::*show)();
    };
    const Offer offers[] = {
        {"ThorHammerOfferAccepted", "offer_thor_agreed", DropType::ThorSpell, "GotThor", &AdsManager::ShowAdsForThorWeapon},
        {"CapAmericaShieldOfferAccepted", "offer_captain_agreed", DropType::CapAmericaSpell, "GotCaptain",
         &AdsManager::ShowAdsForCapAmericaWeapon},
    };
    for (const Offer& o : offers) {
        world = std::make_unique<World>();
        SystemsManager::ResetRegistry();
        // Clears the accepted flags; a flag left from earlier would keep the offer from being
        // shown.
        PlayerPrefs::DeleteAll();
        probe = &Add<ActionProbe>("Probe");
        AdsManager& ads = Service();
        (ads.*o.show)();
        world->StepFrames(3);
        ASSERT_EQ(game->addedResources.size(), 1u) << o.key;
        EXPECT_EQ(game->addedResources[0].DropType, o.spell);
        EXPECT_EQ(game->addedResources[0].Amount, 1);
        EXPECT_EQ(PlayerPrefs::GetInt(o.key, 0), 1);
        // The grant is reported under the same event name as the request but with the granted name
        // as its reward type, for instance "GotThor" after "offer_thor_agreed". It has no
        // attribution entry of its own.
        EXPECT_EQ(Events(), (std::vector<std::string>{
                                std::string("attribution:rewarded_ads_shown[reward_type,") + o.rewardName + "]",
                                std::string("rewarded_ads_shown(reward_type:string=") + o.rewardName + ")",
                                "attribution:revenue",
                                std::string("rewarded_ads_claimed(reward_type:string=") + o.rewardName + ")",
                                std::string("rewarded_ads_shown(reward_type:string=") + o.granted + ")",
                            }))
            << o.key;

        // Taken: neither this run nor the next one asks again.
        const int shows = Sdk().showRequests(AdUnitKind::Rewarded);
        (ads.*o.show)();
        world->StepFrames(3);
        EXPECT_EQ(Sdk().showRequests(AdUnitKind::Rewarded), shows);
        // Stands for the next run of the game. The preferences are deliberately kept, since the
        // stored flag is what must stop the offer now. From here on `ads` belongs to a destroyed
        // world, so the new service is used.
        world = std::make_unique<World>();
        SystemsManager::ResetRegistry();
        probe = &Add<ActionProbe>("Probe");
        AdsManager& next = Service();
        (next.*o.show)();
        world->StepFrames(3);
        EXPECT_EQ(Sdk().showRequests(AdUnitKind::Rewarded), 0) << o.key;
        // Service() has pointed `game` at the new controller, so an empty list means that nothing
        // was granted in this run.
        EXPECT_TRUE(game->addedResources.empty()) << o.key;
    }
}

// A second reward callback for the same show (or a later one) meets the
// offer's guard: the spell is granted and stored once.
TEST_F(AdsManagerTest, ARepeatedRewardCallbackGrantsTheOfferOnce) {
    AdsManager& ads = Service();
    ads.ShowAdsForThorWeapon();
    world->StepFrames(3);
    ASSERT_EQ(game->addedResources.size(), 1u);
    const AdInfo info;
    // Sent straight to the callback list with no show behind it, the way a doubled or late SDK
    // callback would arrive.
    Sdk().rewardedCallbacks.onAdReceivedReward.Invoke(RewardedId(), AdReward{}, info);
    Sdk().rewardedCallbacks.onAdReceivedReward.Invoke(RewardedId(), AdReward{}, info);
    EXPECT_EQ(game->addedResources.size(), 1u);
    EXPECT_TRUE(ads.thorHammerOfferAccepted());
    EXPECT_EQ(PlayerPrefs::GetInt("ThorHammerOfferAccepted", 0), 1);
    const auto names = EventNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "rewarded_ads_shown"), 2);  // the request and the grant, once each
}

TEST_F(AdsManagerTest, OfferDeclinedByClosingTheAdStaysOpen) {
    AdsManager& ads = Service();
    // Only the first show is scripted to close early. The second falls back to the default result,
    // which gives the reward.
    Sdk().script().rewarded.shows = {AdShowResult::CloseWithoutReward};
    ads.ShowAdsForThorWeapon();
    world->StepFrames(3);
    EXPECT_TRUE(game->addedResources.empty());
    // The flag is written with the grant and not with the request, which is why the offer can be
    // taken up again.
    EXPECT_EQ(PlayerPrefs::GetInt("ThorHammerOfferAccepted", 0), 0);
    ads.ShowAdsForThorWeapon();
    world->StepFrames(3);
    EXPECT_EQ(game->addedResources.size(), 1u);
}

TEST_F(AdsManagerTest, BannerHideAndPlacementSwitchOff) {
    AdsManager& ads = Service();
    ads.ToggleBannerVisibility(true);
    EXPECT_FALSE(Sdk().IsBannerHidden(settings->bannerApplovinId));
    ads.ToggleBannerVisibility(false);
    EXPECT_TRUE(Sdk().IsBannerHidden(settings->bannerApplovinId));

    GameObject& placement = GameObject::Create("Billboard");
    // Inactive until the component is attached, so the placement starts up only when it is
    // switched on below.
    placement.SetActive(false);
    GadsmeAdsPlayer& player = placement.AddComponent<GadsmeAdsPlayer>();
    placement.SetActive(true);
    world->Step();  // Start: injected, registered, switched off
    EXPECT_FALSE(placement.activeSelf());
    EXPECT_FALSE(player.hiddenFromAdsManager());
    ads.RequestInterstitialAd();
    ads.TogglePermissionInterstitial(false);
    // Neither of the two interstitial calls may ask the SDK for a show, although that unit is
    // loaded at start-up.
    EXPECT_EQ(Sdk().showRequests(AdUnitKind::Interstitial), 0);
}

// The settings as a loaded asset reports them: OnAfterLoad runs as after a load.
class LoadedAdsSettings : public AdsSettings {
public:
    // Gives the test a public way to run the load hook without loading an asset.
    void FinishLoad() { OnAfterLoad(); }
};

TEST_F(AdsManagerTest, SettingsFormsAreCheckedWithoutShowingTheValues) {
    EXPECT_TRUE(settings->InvalidFields().empty());
    LoadedAdsSettings bad;
    // Three fields are wrong in different ways: too short, upper-case letters, and one digit
    // missing. The banner id stays valid, so the check must report the bad fields and not simply
    // all of them.
    bad.applovinKey = "short-secret";
    bad.interstitialApplovinId = "00000000000000AA";  // upper case
    bad.rewardedApplovinId = "00000000000000b";       // 15 digits
    bad.bannerApplovinId = "00000000000000cc";
    EXPECT_EQ(bad.InvalidFields(), (std::vector<std::string>{"applovinKey", "interstitialApplovinId", "rewardedApplovinId"}));
    // The capture has to exist before the load hook runs, or the errors would be missed.
    LogCapture log;
    bad.FinishLoad();
    ASSERT_EQ(log.Count(LogLevel::Error), 3u);
    for (const char* field : {"applovinKey", "interstitialApplovinId", "rewardedApplovinId"})
        EXPECT_TRUE(log.Contains(field)) << field;
    // An error may name the field but must not quote what is in it, since a key that fails the
    // check may still be a secret.
    for (const LogLine& line : log.Lines())
        for (const std::string& value : {bad.applovinKey, bad.interstitialApplovinId, bad.rewardedApplovinId})
            EXPECT_EQ(line.text.find(value), std::string::npos) << "shows a value: " << line.text;
    // Both strings have 86 characters, so the length is right and only the character set decides:
    // "+" is refused, "-" and "_" are accepted.
    EXPECT_FALSE(AdsSettings::IsValidKey(std::string(85, 'a') + "+"));
    EXPECT_TRUE(AdsSettings::IsValidKey(std::string(84, 'a') + "-_"));
}

}  // namespace
}  // namespace sky::test
