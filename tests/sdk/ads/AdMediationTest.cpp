// The ad-mediation stand-in: callbacks queued and delivered on the main
// thread in the AfterUpdate phase (never inside the call), scripted fills,
// ready answers and show outcomes with their delays, the reward before the
// close, and the card of window builds with its countdown and close button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiTypes.h"
#include "engine/core/TypeRegistry.h"
#include "sdk/ads/AdCard.h"
#include "sdk/ads/AdMediation.h"
#include "sdk/ads/InWorldAds.h"

namespace sky {
namespace {

// Drives the ad service one simulated frame at a time and checks the order of its callbacks
// through a shared text log. The fixture subscribes handlers that append a line each; a test calls
// the service, steps the world and compares the log. An SDK must be initialised before it loads,
// and a load must be delivered before its ad can be shown. The card fixture builds on the scripted
// one, switching the presentation and starting with an ad already loaded. The in-world ads test
// stands apart, with its own world and handler.
class AdMediationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A quarter second is exact in binary, so delays are reached without rounding: 1 s is four
        // steps, 2 s is eight.
        world.SetFrameDelta(0.25f);
        sdk.SetPresentation(AdPresentation::Scripted);
        Listen(sdk.rewardedCallbacks, "rewarded");
        Listen(sdk.interstitialCallbacks, "interstitial");
        sdk.onSdkInitialized.Add(Callback<>::Free(1, [this] { log.push_back("initialized"); }));
    }
    // The unit name is captured by value because the handlers run long after this call's argument
    // is gone. Load failures keep their code, revenue its format and rewards their label; the
    // other lines record only that the callback came, so an exact log comparison checks order and
    // kind.
    void Listen(AdMediation::UnitCallbacks& c, const std::string& unit) {
        using S = const std::string&;
        c.onAdLoaded.Add(Callback<S, const AdInfo&>::Free(1, [this, unit](S, const AdInfo&) { log.push_back(unit + " loaded"); }));
        c.onAdLoadFailed.Add(Callback<S, const AdErrorInfo&>::Free(
            2, [this, unit](S, const AdErrorInfo& e) { log.push_back(unit + " load failed " + std::to_string(e.code)); }));
        c.onAdDisplayFailed.Add(Callback<S, const AdErrorInfo&, const AdInfo&>::Free(
            3, [this, unit](S, const AdErrorInfo&, const AdInfo&) { log.push_back(unit + " display failed"); }));
        c.onAdDisplayed.Add(Callback<S, const AdInfo&>::Free(4, [this, unit](S, const AdInfo&) { log.push_back(unit + " displayed"); }));
        c.onAdHidden.Add(Callback<S, const AdInfo&>::Free(5, [this, unit](S, const AdInfo&) { log.push_back(unit + " hidden"); }));
        c.onAdRevenuePaid.Add(Callback<S, const AdInfo&>::Free(6, [this, unit](S, const AdInfo& i) {
            log.push_back(unit + " paid " + i.format);
        }));
        c.onAdReceivedReward.Add(Callback<S, const AdReward&, const AdInfo&>::Free(
            7, [this, unit](S, const AdReward& r, const AdInfo&) { log.push_back(unit + " reward " + r.label); }));
    }
    // The step is needed because the initialisation callback is queued, not run inside the call.
    // Clearing afterwards keeps its "initialized" line out of the tests' expected logs.
    void Initialize() {
        sdk.InitializeSdk();
        world.Step();
        log.clear();
    }

    World world;
    // Bound from the world, so the world has to be declared above it.
    AdMediation& sdk = world.System<AdMediation>();
    std::vector<std::string> log;
};

TEST_F(AdMediationTest, CallbacksComeLaterOnTheMainThreadNeverInsideTheCall) {
    sdk.SetHasUserConsent(true);
    sdk.InitializeSdk();
    EXPECT_TRUE(log.empty());
    world.Step();
    EXPECT_EQ(log, std::vector<std::string>{"initialized"});
    EXPECT_TRUE(sdk.hasUserConsent());
    sdk.LoadRewardedAd("r");
    // Readiness changes with the delivered load, not with the request, so it is still false until
    // the next step.
    EXPECT_FALSE(sdk.IsRewardedAdReady("r"));
    world.Step();
    EXPECT_EQ(log.back(), "rewarded loaded");
    EXPECT_TRUE(sdk.IsRewardedAdReady("r"));
}

TEST_F(AdMediationTest, LoadBeforeInitializationFails) {
    // Nothing was initialised here, so the load ends in code -1, and even this refusal waits for
    // the step.
    sdk.LoadRewardedAd("r");
    world.Step();
    EXPECT_EQ(log, std::vector<std::string>{"rewarded load failed -1"});
}

TEST_F(AdMediationTest, ScriptedFillsAndDelaysInRealTime) {
    Initialize();
    // Results are taken in order by the loads that run: the first fails, the next one fills.
    sdk.script().rewarded.loads = {AdLoadResult::Fail, AdLoadResult::Fill};
    sdk.script().rewarded.loadDelay = 1.0f;
    sdk.LoadRewardedAd("r");
    sdk.LoadRewardedAd("r");  // one load at a time per unit
    // Three frames make 0.75 s, still short of the 1 s delay; the single step after it reaches 1 s
    // and delivers the failure.
    world.StepSeconds(0.75f);
    EXPECT_TRUE(log.empty());
    world.Step();
    EXPECT_EQ(log, std::vector<std::string>{"rewarded load failed 204"});
    sdk.LoadRewardedAd("r");
    world.StepSeconds(1.0f);
    EXPECT_EQ(log.back(), "rewarded loaded");
    // Requests are counted, not loads that ran: the duplicate brings the total to 3 although it
    // produced no callback of its own.
    EXPECT_EQ(sdk.loadRequests(AdUnitKind::Rewarded), 3);
}

TEST_F(AdMediationTest, ShowOutcomesInOrderWithTheRewardBeforeTheClose) {
    struct Case {
        AdShowResult result;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {AdShowResult::RewardThenClose,
         {"rewarded displayed", "rewarded paid REWARDED", "rewarded reward reward", "rewarded hidden"}},
        {AdShowResult::CloseWithoutReward, {"rewarded displayed", "rewarded paid REWARDED", "rewarded hidden"}},
        {AdShowResult::DisplayFail, {"rewarded display failed"}},
    };
    Initialize();
    for (const Case& c : cases) {
        // A show uses up the loaded ad, even one that fails to display, so each case loads again
        // and then drops the "loaded" line from the log.
        sdk.LoadRewardedAd("r");
        world.Step();
        log.clear();
        sdk.script().rewarded.shows = {c.result};
        sdk.script().rewarded.showDuration = 2.0f;
        sdk.ShowRewardedAd("r");
        EXPECT_FALSE(sdk.IsRewardedAdReady("r"));  // shown once
        world.Step();
        // One step starts the show and 2 s more cover its duration. The whole log is compared, so
        // a reward after the close, or a line too many, fails the case.
        world.StepSeconds(2.0f);
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(AdMediationTest, ShowingWithoutALoadedAdFailsToDisplay) {
    Initialize();
    sdk.ShowRewardedAd("r");
    sdk.ShowInterstitial("i");
    world.Step();
    // Both failures arrive in one step, in the order of the two calls, across the two kinds of ad.
    EXPECT_EQ(log, (std::vector<std::string>{"rewarded display failed", "interstitial display failed"}));
}

TEST_F(AdMediationTest, ReadyAnswersOverrideTheLoadedState) {
    Initialize();
    // Each query takes the next answer, so the first says true with nothing loaded.
    sdk.script().rewarded.readyAnswers = {true, false};
    EXPECT_TRUE(sdk.IsRewardedAdReady("r"));
    EXPECT_FALSE(sdk.IsRewardedAdReady("r"));
    EXPECT_FALSE(sdk.IsRewardedAdReady("r"));  // back to the real state: nothing loaded
}

TEST_F(AdMediationTest, InterstitialsPayWithTheirFormat) {
    Initialize();
    sdk.LoadInterstitial("i");
    world.Step();
    sdk.ShowInterstitial("i");
    // No show duration is scripted, so this one step delivers the display, the payment and the
    // close together.
    world.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"interstitial loaded", "interstitial displayed", "interstitial paid INTER",
                                             "interstitial hidden"}));
}

class AdCardTest : public AdMediationTest {
protected:
    void SetUp() override {
        RegisterUiTypes(TypeRegistry::Global());
        // The base setup goes first: it selects the scripted presentation, which would undo the
        // card choice if it ran later.
        AdMediationTest::SetUp();
        sdk.SetPresentation(AdPresentation::Card);
        Initialize();
        sdk.LoadRewardedAd("r");
        world.Step();
        log.clear();
    }
};

TEST_F(AdCardTest, WatchingToTheEndPaysTheRewardBeforeTheClose) {
    sdk.ShowRewardedAd("r");
    // The card exists as soon as the show is called, while the callbacks still wait for the step.
    ASSERT_NE(sdk.card(), nullptr);
    world.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"rewarded displayed", "rewarded paid REWARDED"}));
    EXPECT_EQ(sdk.card()->countdownText(), "Reward in 5 s");
    // The reward comes when the countdown ends, before any press; the close callback comes only
    // after the button.
    world.StepSeconds(AdMediation::kCardSeconds);
    EXPECT_TRUE(sdk.card()->countdownFinished());
    EXPECT_EQ(log.back(), "rewarded reward reward");
    sdk.card()->closeButton()->Press();
    world.StepFrames(2);
    EXPECT_EQ(log.back(), "rewarded hidden");
    EXPECT_EQ(sdk.card(), nullptr);
}

TEST_F(AdCardTest, ClosingEarlyPaysNoReward) {
    sdk.ShowRewardedAd("r");
    world.StepSeconds(2.0f);
    sdk.card()->closeButton()->Press();
    // Stepping a full card length past the early close proves that the reward does not turn up
    // late.
    world.StepSeconds(AdMediation::kCardSeconds);
    EXPECT_EQ(log, (std::vector<std::string>{"rewarded displayed", "rewarded paid REWARDED", "rewarded hidden"}));
}

TEST_F(AdCardTest, CountdownRunsWhileTheGameIsPaused) {
    sdk.ShowRewardedAd("r");
    // With the time scale at zero, scaled time stands still, so the countdown can only finish on
    // unscaled time.
    world.time().timeScale = 0.0f;
    world.StepSeconds(AdMediation::kCardSeconds + 0.25f);
    EXPECT_TRUE(sdk.card()->countdownFinished());
}

TEST(InWorldAdsTest, ImpressionsComeAfterInitOnlyAndMayHaveNoData) {
    World world;
    world.SetFrameDelta(0.25f);
    InWorldAds& ads = world.System<InWorldAds>();
    std::vector<std::string> seen;
    // An impression without data arrives as a null pointer, logged as "none". std::to_string
    // prints six decimals, hence "USD:0.500000".
    ads.AddImpressionHandler(InWorldAds::ImpressionHandler::Free(1, [&](const InWorldImpression* i) {
        seen.push_back(i ? i->currency + ":" + std::to_string(i->netRevenue) : "none");
    }));
    ads.ScriptImpression(0.5f, InWorldImpression{"USD", 0.5});
    ads.ScriptImpression(0.0f, std::nullopt);
    // Far longer than both delays, yet nothing is delivered or lost: the delays count from Init.
    // The first step after it gives the zero-delay entry, though it was scripted second, and 0.5 s
    // more brings the other.
    world.StepSeconds(5.0f);
    EXPECT_TRUE(seen.empty());  // not initialised
    ads.Init();
    world.Step();
    EXPECT_EQ(seen, std::vector<std::string>{"none"});
    world.StepSeconds(0.5f);
    EXPECT_EQ(seen, (std::vector<std::string>{"none", "USD:0.500000"}));
    EXPECT_EQ(ads.pendingImpressions(), 0u);

    GameObject& surface = GameObject::Create("Billboard");
    ads.RegisterSurface(surface);
    // Registering the same object twice counts once, and destroying it takes it off the count.
    ads.RegisterSurface(surface);
    EXPECT_EQ(ads.surfaceCount(), 1);
    DestroyImmediate(&surface);
    EXPECT_EQ(ads.surfaceCount(), 0);
}

}  // namespace
}  // namespace sky
