/*
 * Turns game happenings into named events with parameters and passes them to event analytics, a
 * few of them to attribution as well. Most named operations only build a parameter list and go
 * through Report. State kept in PlayerPrefs links runs: Awake reads the first-session mark and the
 * time saved at the last quit, so it depends on OnApplicationQuit of the run before. The first
 * OnLevelLoaded starts a coroutine that sends two timed series, which share one timestamp to
 * detect gaps and stop for good once a gap is too long.
 */
#include "services/AnalyticsManager.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/storage/PlayerPrefs.h"
#include "sdk/analytics/EventAnalytics.h"
#include "sdk/attribution/AttributionSdk.h"
#include "sdk/social/SocialPlatform.h"

namespace sky {
namespace {

// Accepts the text only if all of it is used: "123abc" stops after 3 of 6 characters and fails.
// Text that is no number or is out of range makes stoll throw, which also ends in false. Callers
// must not use `out` after a false result, since a partial parse has already written it.
bool ParseInt64(const std::string& text, std::int64_t& out) {
    if (text.empty()) return false;
    std::size_t used = 0;
    try {
        out = std::stoll(text, &used);
    } catch (const std::exception&) {
        return false;
    }
    return used == text.size();
}

}  // namespace

void AnalyticsManager::Describe(TypeBuilder<AnalyticsManager>& t) {
    t.Base<MonoBehaviour>();
    t.Field("playStatusEventInterval", &AnalyticsManager::playStatusEventInterval);
    t.Field("inGameTimeFirstEventDelay", &AnalyticsManager::inGameTimeFirstEventDelay);
    t.Field("inGameTimeEventInterval", &AnalyticsManager::inGameTimeEventInterval);
    t.Method("OnLevelLoaded", &AnalyticsManager::OnLevelLoaded);
}

void AnalyticsManager::Awake() {
    // 1. First session.
    isNewUser_ = PlayerPrefs::GetInt(NewUserPrefsKey, 1) == 1;
    // A missing key reads as 1, so the first run counts as new. The key is cleared at once, but
    // isNewUser_ stays true for this run because the play-status loop depends on it.
    if (isNewUser_) {
        AttributionSdk::RecordEvent("user_new");
        EventAnalytics::ReportEvent("user_new");
        PlayerPrefs::SetInt(NewUserPrefsKey, 0);
    }
    // 2. Day-one return.
    if (PlayerPrefs::GetInt(RetDayOnePrefsKey, 0) != 1) CheckDayOneReturn();
    // 3. Social platform.
    SocialPlatform::Initialize();
}

void AnalyticsManager::CheckDayOneReturn() {
    // A missing or unreadable date is not a return; start-up goes on.
    std::int64_t lastQuit = 0;
    // A first session normally ends here, as no quit time has been stored yet.
    if (!ParseInt64(PlayerPrefs::GetString(LastDateTimePrefsKey, ""), lastQuit)) return;
    // The limit is 82,800,000 ms and is inclusive: after a quit at 20:00, a start at 19:00 the
    // next day counts and one at 18:59 does not. A start that comes too early leaves the key
    // unset, so later starts test again against their own last quit.
    if (WallClock::LocalNowMillis() - lastQuit < kDayOneReturnMillis) return;
    EventAnalytics::ReportEvent("ret_day1");
    PlayerPrefs::SetInt(RetDayOnePrefsKey, 1);
}

void AnalyticsManager::OnApplicationQuit() { SaveCurrentDateTime(); }

void AnalyticsManager::SaveCurrentDateTime() {
    // Overwrites the previous value, so the return test measures from the latest quit. The decimal
    // text must stay readable by ParseInt64.
    PlayerPrefs::SetString(LastDateTimePrefsKey, std::to_string(WallClock::LocalNowMillis()));
}

void AnalyticsManager::Report(const std::string& eventName, const AnalyticsParams& params) {
    EventAnalytics::ReportEvent(eventName, params);
}

// Generic operations.

void AnalyticsManager::SendAppMetricaEvent(const std::string& eventName) { EventAnalytics::ReportEvent(eventName); }

void AnalyticsManager::SendAppMetricaEvent(const std::string& eventName, const std::string& eventParamName,
                                           AnalyticsValueHolder eventParamValue) {
    AnalyticsParams params;
    params.Set(eventParamName, std::move(eventParamValue));
    Report(eventName, params);
}

void AnalyticsManager::SendAppMetricaEvent(const std::string& eventName, const AnalyticsParams& eventParams) {
    // Builds a separate parameter set, entry by entry in the same order, and leaves the caller's
    // set unchanged.
    AnalyticsParams copy;
    for (const AnalyticsParam& e : eventParams.entries()) copy.Set(e.key, AnalyticsValueHolder(e.value));
    Report(eventName, copy);
}

// Named operations.

void AnalyticsManager::SendSessionStartEvent(int sessionNumber) {
    // Later calls are dropped even if they carry another session number.
    if (sessionStarted_) return;
    sessionStarted_ = true;
    Report("session_start", {{"session_number", sessionNumber}});
}

void AnalyticsManager::SendBotKilledAnalytics(const std::string& botName, int enemiesCount) {
    Report("enemy_killed", {{"enemies_count", enemiesCount}, {"enemy_name", botName}});
}

void AnalyticsManager::SendGadsmeLtvEvent(const std::string& currency, double netRevenue) {
    Report("gadsme_ltv_event", {{"currency", currency}, {"revenue", netRevenue}});
}

void AnalyticsManager::SendLoadingStartEvent() { Report("loading_start", {}); }

void AnalyticsManager::SendLoadingEndEvent() { Report("loading_finish", {}); }

void AnalyticsManager::SendPlayerRespawnEvent() { Report("respawn", {}); }

void AnalyticsManager::SendBuildingBuiltEvent(const std::string& buildingType) {
    Report("building_built", {{"building_type", buildingType}});
}

void AnalyticsManager::SendEnvironmentActivationEvent(const std::string& envType) {
    Report("environment_activation", {{"description", envType}});
}

void AnalyticsManager::SendBuildingUpgradedEvent(const std::string& buildingType, int level) {
    Report("building_upgraded", {{"building_type", buildingType}, {"building_level", level}});
}

void AnalyticsManager::SendPlayerUpgradeEvent(const std::string& upgradeName, int upgradeLevel) {
    // The level is nested under the upgrade's name: an upgrade "speed" at level 3 is sent as
    // speed: {level: 3}.
    AnalyticsParams level{{"level", upgradeLevel}};
    AnalyticsParams params;
    params.Set(upgradeName, std::move(level));
    Report("upgrade_purchased", params);
}

void AnalyticsManager::SendRewardedAdsShownEvent(const std::string& rewardType) {
    // Goes to both services with the same name and parameter. The claimed event below goes to
    // event analytics alone.
    AttributionSdk::RecordEvent("rewarded_ads_shown", {"reward_type", rewardType});
    Report("rewarded_ads_shown", {{"reward_type", rewardType}});
}

void AnalyticsManager::SendRewardedAdsClaimedEvent(const std::string& rewardType) {
    Report("rewarded_ads_claimed", {{"reward_type", rewardType}});
}

void AnalyticsManager::SendInterstitialAdsShownEvent() {
    AttributionSdk::RecordEvent("interstitial_ads_shown");
    Report("interstitial_ads_shown", {});
}

// The id is taken by non-const reference but only read, so callers must pass a variable and it
// keeps its value.
void AnalyticsManager::SendUnlockSectorEvent(int& analyticsSectorID) {
    Report("sector_opened", {{"sector_number", analyticsSectorID}});
}

void AnalyticsManager::SendSectorCaptureEvent(int& sectorControllerAnalyticsSectorID) {
    Report("sector_cleared", {{"sector_number", sectorControllerAnalyticsSectorID}});
}

void AnalyticsManager::SendToolObtainedEvent(const std::string& toolName) {
    // The tool is part of the event name and not a parameter, so each tool name produces an event
    // of its own.
    Report(fmt::format("tool_obtained_{}", toolName), {});
}

void AnalyticsManager::SendQuestStartedEvent(int questNumber, const std::string& questTitle) {
    Report("quest_started", {{"quest_number", questNumber}, {"description", questTitle}});
}

void AnalyticsManager::SendQuestStartedEvent(int questNumber, const std::string& questTitle,
                                             const std::string& customParamName,
                                             const std::string& customParamValue) {
    AnalyticsParams params{{"quest_number", questNumber}, {"description", questTitle}};
    // The caller's parameter is added after the two fixed ones, so the event keeps the same
    // beginning as the shorter overload.
    params.Set(customParamName, customParamValue);
    Report("quest_started", params);
}

void AnalyticsManager::SendQuestCompletedEvent(int questNumber, const std::string& questTitle, float completionTime) {
    Report("quest_ended",
           {{"quest_number", questNumber}, {"description", questTitle}, {"completion_time", completionTime}});
}

void AnalyticsManager::SendAchievementGetEvent(const std::string& achievementName) {
    Report("achievement_get", {{"name", achievementName}});
}

void AnalyticsManager::SendLevelCompleteEvent(const std::string& levelName, int levelCount, int currencyPerLevel) {
    Report("level_completed",
           {{"level_name", levelName}, {"level_count", levelCount}, {"currency_per_level", currencyPerLevel}});
}

void AnalyticsManager::SendLevelFailedEvent(const std::string& levelName) {
    Report("level_failed", {{"level_name", levelName}});
}

void AnalyticsManager::SendLevelStartEvent(const std::string& levelName, int levelCount) {
    Report("level_started", {{"level_name", levelName}, {"level_count", levelCount}});
}

void AnalyticsManager::SendLevelStartEvent(const std::string& levelName) {
    Report("level_started", {{"level_name", levelName}});
}

void AnalyticsManager::SendLevelRestartEvent(const std::string& levelName, int restartCount) {
    Report("level_restart", {{"level_name", levelName}, {"restart_count", restartCount}});
}

// Sends three events per rating, with the answers coded in the names: 4 stars after a win give
// rate_us, rate_us_after_win and rate_us_stars_4.
void AnalyticsManager::SendRateUsEvent(int stars, bool isVictory) {
    Report("rate_us", {});
    Report(std::string("rate_us_after_") + (isVictory ? "win" : "loss"), {});
    Report("rate_us_stars_" + std::to_string(stars), {});
}

// Play-status series.

void AnalyticsManager::OnLevelLoaded() {
    // A second coroutine would send every interval twice and keep refreshing the shared timestamp,
    // which would spoil the gap tests.
    if (gameLoaded_) return;
    gameLoaded_ = true;
    StartRoutine(PlayStatusEventSender());
}

void AnalyticsManager::SendRetBySecEvent(float seconds, int intervalNum) {
    // Both series write this one timestamp, so an event of either kind restarts the gap
    // measurement for both.
    lastEventTimestamp_ = Time::realtimeSinceStartup();
    Report("ret_by_sec", {{"Interval", intervalNum}, {"SecondsPlay", seconds}});
}

void AnalyticsManager::SendRetByMinEvent(float seconds, int intervalNum) {
    lastEventTimestamp_ = Time::realtimeSinceStartup();
    Report("ret_by_min", {{"Interval", intervalNum}, {"SecondsPlay", seconds}});
}

// Sends a ten-second series for the first 3 minutes and a one-minute series for the first 20, at
// the default interval. The loop itself has no exit; past those limits it goes on waiting without
// sending.
Routine AnalyticsManager::PlayStatusEventSender() {
    constexpr float kThreeMinutes = 180.0f;
    constexpr float kTwentyMinutes = 1200.0f;
    float playTime = 0.0f;
    int secondIndex = 0;
    int minuteIndex = 0;
    bool secondsFailed = false;
    bool minutesFailed = false;

    // This first wait is in scaled game time, while the loop below waits in real time.
    co_await WaitForSeconds(2.0f);
    // The two zero events are sent for returning players too, since the new-user test comes later.
    // They also set the timestamp that the gap tests start from.
    SendRetBySecEvent(0.0f, 0);
    SendRetByMinEvent(0.0f, 0);

    for (;;) {
        co_await WaitForSecondsRealtime(playStatusEventInterval);
        const float now = Time::realtimeSinceStartup();
        // A gap of more than two intervals ends the series for the run, as the flag is never
        // cleared. With an interval of 10 and the last event at 42 s, waking at 62 s is still fine
        // and at 63 s is not. The index test spares the first tick.
        if (secondIndex >= 1 && now > lastEventTimestamp_ + 2.0f * playStatusEventInterval) secondsFailed = true;
        // The minute series tolerates 120 s, so it can go on after the ten-second series has been
        // stopped.
        if (minuteIndex >= 1 && now > lastEventTimestamp_ + 120.0f) minutesFailed = true;
        // For a returning player the counters stay at 0, so the tests above never trigger and
        // nothing more is sent.
        if (!isNewUser_) continue;
        ++secondIndex;
        // Adds the nominal interval and not the measured time, which keeps the sum an exact
        // multiple of 10 for the fmod comparison below.
        playTime += playStatusEventInterval;
        // Six ticks make a minute only at the default interval of 10 s. Changing the interval
        // means changing this divisor too: at 20 s, 60 s of play is tick 3, which gives minute 0.
        minuteIndex = secondIndex / 6;
        if (playTime <= kThreeMinutes && !secondsFailed) SendRetBySecEvent(playTime, secondIndex);
        // Tick 6 gives 60 s and minute 1, so both series send on that tick. The last minute event
        // comes at tick 120, with 1200 s and minute 20.
        if (playTime <= kTwentyMinutes && std::fmod(playTime, 60.0f) == 0.0f && !minutesFailed)
            SendRetByMinEvent(playTime, minuteIndex);
    }
}

Routine AnalyticsManager::InGameTimeEventSender() {
    // Not started by the game: "in_game_{seconds}" at the first delay, then
    // at the next multiple of the interval and every interval after that.
    co_await WaitForSecondsRealtime(inGameTimeFirstEventDelay);
    for (;;) {
        const float now = Time::realtimeSinceStartup();
        SendAppMetricaEvent(fmt::format("in_game_{}", static_cast<int>(std::floor(now))));
        // A zero interval would divide by zero below, so zero or less means one event and then the
        // end.
        if (inGameTimeEventInterval <= 0.0f) co_return;
        // Aligns to multiples of the interval since start-up: at 20.4 s with an interval of 30 the
        // next is 30, a wait of 9.6 s. The added 1 makes exactly 30 lead to 60 and not to a wait
        // of zero.
        const float next = (std::floor(now / inGameTimeEventInterval) + 1.0f) * inGameTimeEventInterval;
        co_await WaitForSecondsRealtime(next - now);
    }
}

}  // namespace sky
