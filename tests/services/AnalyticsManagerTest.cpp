// The analytics service: every named send's event name, parameter keys,
// value types and order; attribution first where it applies; the generic
// sends; start-up (first session, day-one return, social SDK) and quit.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/WallClock.h"
#include "services/AnalyticsEventType.h"
#include "services/AnalyticsManager.h"
#include "tests/services/ServicesTestSupport.h"

namespace sky::test {
namespace {

// Checks what the analytics service records at start-up, on each send and at quit. Events are
// compared as text of the form name(key:type=value), with a prefix on attribution entries, so a
// changed value type or key order fails just like a changed name. One helper drops the start-up
// events to leave a test's own sends; the other keeps them and fixes the wall clock first, because
// start-up itself reads the time. Where a test plays several runs, a new World stands for the next
// one and PlayerPrefs carries the state across.
class AnalyticsManagerTest : public ServicesTest {
protected:
    AnalyticsManager& Service() {
        AnalyticsManager& a = Add<AnalyticsManager>("Analytics");
        analytics.Clear();  // start-up events
        return a;
    }
    // A service started while the local date-time reads `now` (ms; the
    // wall clock stands there, in UTC).
    AnalyticsManager& ServiceAt(std::int64_t now) {
        WallClock::SetFixed(now);
        return Add<AnalyticsManager>("Analytics");
    }
};

// One row of the table. The send is wrapped in a function because the named sends take different
// arguments, and the expected list is the whole output, so an extra event fails too.
struct SendCase {
    const char* what;
    std::function<void(AnalyticsManager&)> send;
    std::vector<std::string> expected;
};

TEST_F(AnalyticsManagerTest, NamedSendsCarryTheirNamesKeysTypesAndOrder) {
    // Values keep the type they were sent with: 0.25 is reported as a double, 41.0f as a float.
    // Just two rows expect an attribution entry ahead of the plain event: rewarded shown and
    // interstitial. A rating gives three events from one call, the last two built from the
    // arguments, so (2, false) ends in "rate_us_after_loss" and "rate_us_stars_2".
    const SendCase cases[] = {
        {"session", [](AnalyticsManager& a) { a.SendSessionStartEvent(7); }, {"session_start(session_number:int=7)"}},
        {"kill", [](AnalyticsManager& a) { a.SendBotKilledAnalytics("Guard", 12); },
         {"enemy_killed(enemies_count:int=12, enemy_name:string=Guard)"}},
        {"gadsme", [](AnalyticsManager& a) { a.SendGadsmeLtvEvent("USD", 0.25); },
         {"gadsme_ltv_event(currency:string=USD, revenue:double=0.25)"}},
        {"loading start", [](AnalyticsManager& a) { a.SendLoadingStartEvent(); }, {"loading_start()"}},
        {"loading end", [](AnalyticsManager& a) { a.SendLoadingEndEvent(); }, {"loading_finish()"}},
        {"respawn", [](AnalyticsManager& a) { a.SendPlayerRespawnEvent(); }, {"respawn()"}},
        {"built", [](AnalyticsManager& a) { a.SendBuildingBuiltEvent("Tower"); },
         {"building_built(building_type:string=Tower)"}},
        {"environment", [](AnalyticsManager& a) { a.SendEnvironmentActivationEvent("OfficeButtonPressed"); },
         {"environment_activation(description:string=OfficeButtonPressed)"}},
        {"upgraded building", [](AnalyticsManager& a) { a.SendBuildingUpgradedEvent("Tower", 2); },
         {"building_upgraded(building_type:string=Tower, building_level:int=2)"}},
        {"player upgrade", [](AnalyticsManager& a) { a.SendPlayerUpgradeEvent("MaxHP", 3); },
         {"upgrade_purchased(MaxHP:map={level:int=3})"}},
        {"rewarded shown", [](AnalyticsManager& a) { a.SendRewardedAdsShownEvent("revive_hero"); },
         {"attribution:rewarded_ads_shown[reward_type,revive_hero]",
          "rewarded_ads_shown(reward_type:string=revive_hero)"}},
        {"rewarded claimed", [](AnalyticsManager& a) { a.SendRewardedAdsClaimedEvent("revive_hero"); },
         {"rewarded_ads_claimed(reward_type:string=revive_hero)"}},
        {"interstitial", [](AnalyticsManager& a) { a.SendInterstitialAdsShownEvent(); },
         {"attribution:interstitial_ads_shown[]", "interstitial_ads_shown()"}},
        {"sector opened", [](AnalyticsManager& a) { int id = 4; a.SendUnlockSectorEvent(id); },
         {"sector_opened(sector_number:int=4)"}},
        {"sector cleared", [](AnalyticsManager& a) { int id = 5; a.SendSectorCaptureEvent(id); },
         {"sector_cleared(sector_number:int=5)"}},
        {"tool", [](AnalyticsManager& a) { a.SendToolObtainedEvent("Hammer"); }, {"tool_obtained_Hammer()"}},
        {"quest started", [](AnalyticsManager& a) { a.SendQuestStartedEvent(2, "Find the key"); },
         {"quest_started(quest_number:int=2, description:string=Find the key)"}},
        {"quest started, extra entry",
         [](AnalyticsManager& a) { a.SendQuestStartedEvent(2, "Find the key", "enough_money", "1"); },
         {"quest_started(quest_number:int=2, description:string=Find the key, enough_money:string=1)"}},
        {"quest ended", [](AnalyticsManager& a) { a.SendQuestCompletedEvent(2, "Find the key", 41.0f); },
         {"quest_ended(quest_number:int=2, description:string=Find the key, completion_time:float=41)"}},
        {"achievement", [](AnalyticsManager& a) { a.SendAchievementGetEvent("Killer"); },
         {"achievement_get(name:string=Killer)"}},
        {"level completed", [](AnalyticsManager& a) { a.SendLevelCompleteEvent("Hub", 3, 120); },
         {"level_completed(level_name:string=Hub, level_count:int=3, currency_per_level:int=120)"}},
        {"level failed", [](AnalyticsManager& a) { a.SendLevelFailedEvent("Hub"); },
         {"level_failed(level_name:string=Hub)"}},
        {"level started", [](AnalyticsManager& a) { a.SendLevelStartEvent("Hub", 3); },
         {"level_started(level_name:string=Hub, level_count:int=3)"}},
        {"level started by name", [](AnalyticsManager& a) { a.SendLevelStartEvent("Hub"); },
         {"level_started(level_name:string=Hub)"}},
        {"level restart", [](AnalyticsManager& a) { a.SendLevelRestartEvent("Hub", 4); },
         {"level_restart(level_name:string=Hub, restart_count:int=4)"}},
        {"rate us, win", [](AnalyticsManager& a) { a.SendRateUsEvent(5, true); },
         {"rate_us()", "rate_us_after_win()", "rate_us_stars_5()"}},
        {"rate us, loss", [](AnalyticsManager& a) { a.SendRateUsEvent(2, false); },
         {"rate_us()", "rate_us_after_loss()", "rate_us_stars_2()"}},
    };
    AnalyticsManager& a = Service();  // "session_start" goes out once per run: it is the first case
    for (const SendCase& c : cases) {
        // The rows share one service, so the record is emptied before each send.
        analytics.Clear();
        c.send(a);
        EXPECT_EQ(Events(), c.expected) << c.what;
    }
}

TEST_F(AnalyticsManagerTest, GenericSendsCopyTheCallersParametersInOrder) {
    AnalyticsManager& a = Service();
    a.SendAppMetricaEvent("player_died");
    a.SendAppMetricaEvent("quest_group_abc", "group", 2);
    a.SendAppMetricaEvent("rewarded_ads_shown", "reward_type", "GotThor");
    // The keys are deliberately out of alphabetical order. A container that sorts them would
    // report alpha first and fail the comparison below.
    AnalyticsParams params{{"zeta", 1}, {"alpha", "x"}, {"mid", 2.5}};
    // For an enum value the event name is the enumerator's own spelling, "PersonSelect", unlike
    // the lower-case names of the sends above.
    a.SendAppMetricaEvent(EventName(AnalyticsEventType::PersonSelect), params);
    params.Set("zeta", 99);  // the report holds a copy
    EXPECT_EQ(Events(), (std::vector<std::string>{
                            "player_died()",
                            "quest_group_abc(group:int=2)",
                            "rewarded_ads_shown(reward_type:string=GotThor)",
                            "PersonSelect(zeta:int=1, alpha:string=x, mid:double=2.5)",
                        }));
}

TEST_F(AnalyticsManagerTest, SessionStartGoesOutOncePerRun) {
    AnalyticsManager& a = Service();
    a.SendSessionStartEvent(3);
    a.SendSessionStartEvent(4);
    // The second call is dropped whole: its number 4 neither replaces the first nor adds an event.
    EXPECT_EQ(Events(), std::vector<std::string>{"session_start(session_number:int=3)"});
    EXPECT_TRUE(a.sessionStarted());
}

TEST_F(AnalyticsManagerTest, FirstSessionRecordsUserNewWithAttributionFirst) {
    // Added directly and not through Service(), which would clear the very start-up events this
    // test looks at.
    AnalyticsManager& a = Add<AnalyticsManager>("Analytics");
    EXPECT_TRUE(a.isNewUser());
    EXPECT_EQ(Events(), (std::vector<std::string>{"attribution:user_new[]", "user_new()"}));
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(PlayerPrefs::GetInt("first_session", -1), 0);
    EXPECT_TRUE(SocialPlatform::isInitialized());
}

TEST_F(AnalyticsManagerTest, ReturningPlayerIsNotNew) {
    // The stored 0 marks the first session as over; a missing key is what makes a player new.
    PlayerPrefs::SetInt("first_session", 0);
    AnalyticsManager& a = Add<AnalyticsManager>("Analytics");
    EXPECT_FALSE(a.isNewUser());
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(SocialPlatform::initializeCount(), 1);
}

TEST_F(AnalyticsManagerTest, DayOneReturnNeedsTwentyThreeHoursSinceTheLastQuit) {
    constexpr std::int64_t kHour = 3600LL * 1000;
    constexpr std::int64_t kLastQuit = 1'700'000'000'000LL;
    struct Case {
        const char* what;
        // The last quit as the preference holds it, in text form. An empty string here means that
        // the key is not written at all.
        std::string stored;
        std::int64_t now;
        int alreadySent;
        bool expectSent;
    };
    // The limit is inclusive: exactly 23 h (82,800,000 ms) sends the event, one minute less does
    // not. There is no upper limit, so a week later still counts. The last row is 30 h on and
    // fails only for its extra "x", which means the stored text must be a number from end to end.
    const Case cases[] = {
        {"22 h 59 min later", std::to_string(kLastQuit), kLastQuit + 23 * kHour - 60'000, 0, false},
        {"23 h later", std::to_string(kLastQuit), kLastQuit + 23 * kHour, 0, true},
        {"a week later", std::to_string(kLastQuit), kLastQuit + 7 * 24 * kHour, 0, true},
        {"already sent", std::to_string(kLastQuit), kLastQuit + 30 * kHour, 1, false},
        {"no stored date", "", kLastQuit, 0, false},
        {"unreadable date", "yesterday", kLastQuit, 0, false},
        {"trailing garbage", std::to_string(kLastQuit) + "x", kLastQuit + 30 * kHour, 0, false},
    };
    for (const Case& c : cases) {
        PlayerPrefs::DeleteAll();
        // Makes the player a returning one, so start-up does not take the first-session path.
        PlayerPrefs::SetInt("first_session", 0);
        if (!c.stored.empty()) PlayerPrefs::SetString("lastDateTime", c.stored);
        if (c.alreadySent) PlayerPrefs::SetInt("retDayOneEventSent", 1);
        // The social SDK's state is static and would still read as initialised from the pass
        // before, which would make the last check of the loop meaningless.
        SocialPlatform::ResetForTesting();
        analytics.Clear();
        ServiceAt(c.now);
        const auto names = EventNames();
        const bool sent = std::find(names.begin(), names.end(), "ret_day1") != names.end();
        EXPECT_EQ(sent, c.expectSent) << c.what;
        // The flag is set together with the event and kept if it was there before. A refused or
        // unreadable date must leave it unset, so a later start can still send the event.
        EXPECT_EQ(PlayerPrefs::GetInt("retDayOneEventSent", 0), (c.expectSent || c.alreadySent) ? 1 : 0) << c.what;
        EXPECT_TRUE(SocialPlatform::isInitialized()) << c.what << ": start-up went on";
    }
}

TEST_F(AnalyticsManagerTest, QuitStoresTheLocalDateTimeThatTheNextStartReads) {
    constexpr std::int64_t kQuit = 1'700'000'000'000LL;
    ServiceAt(kQuit);
    world->Quit();
    EXPECT_EQ(PlayerPrefs::GetString("lastDateTime"), std::to_string(kQuit));

    // Next runs: one a day later sends "ret_day1", the one after it does not.
    world = std::make_unique<World>();
    analytics.Clear();
    ServiceAt(kQuit + 24LL * 3600 * 1000);
    // The full list holds just this one event. The first run already stored the first-session
    // mark, so "user_new" is not sent again.
    EXPECT_EQ(EventNames(), std::vector<std::string>{"ret_day1"});
    world = std::make_unique<World>();
    analytics.Clear();
    ServiceAt(kQuit + 48LL * 3600 * 1000);
    // 48 h is well past the 23 h limit, so the elapsed time would allow the event. What holds it
    // back is the flag stored by the run before.
    EXPECT_TRUE(EventNames().empty());
}

TEST_F(AnalyticsManagerTest, LastDateTimeIsLocalMillisecondsSince1970) {
    constexpr std::int64_t kNewYear2024 = 1704067200000;  // 2024-01-01 00:00 UTC
    const struct {
        std::int32_t offsetSeconds;
        const char* stored;
    } cases[] = {{0, "1704067200000"}, {2 * 3600, "1704074400000"}, {-5 * 3600, "1704049200000"}};
    for (const auto& c : cases) {
        world = std::make_unique<World>();
        WallClock::SetFixed(kNewYear2024, c.offsetSeconds);
        Add<AnalyticsManager>("Analytics");
        // Quitting is what writes the value, so each offset needs a world of its own to quit.
        world->Quit();
        EXPECT_EQ(PlayerPrefs::GetString("lastDateTime"), c.stored) << c.offsetSeconds;
    }
}

}  // namespace
}  // namespace sky::test
