#pragma once
// The one place through which the game reports what happens to the outside
// analytics services. A service of "LoadingScene", injected by its own
// class. Each named operation sends exactly one event (its name, parameter
// keys, value types and order are fixed here); three generic operations
// send events of the caller's naming. Events marked for attribution go to
// the attribution SDK first, then to event analytics. Nothing is queued:
// every call reports at once.
//
// Start-up (when created): first-session detection ("user_new"), the
// day-one return test ("ret_day1", once per installation: the last quit
// was 23 hours or more before this start), the social SDK. The first
// OnLevelLoaded starts the play-status series ("ret_by_sec" / "ret_by_min"
// over real play time of a first session). At quit the local date-time is
// stored under "lastDateTime" as milliseconds of local wall-clock time
// since 1970-01-01 (decimal text). The date-times come from WallClock.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeBuilder.h"
#include "framework/IBean.h"
#include "sdk/analytics/AnalyticsParams.h"

namespace sky {

class AnalyticsManager : public MonoBehaviour, public virtual IBean {
public:
    static constexpr std::string_view NewUserPrefsKey = "first_session";
    static constexpr std::string_view LastDateTimePrefsKey = "lastDateTime";
    static constexpr std::string_view RetDayOnePrefsKey = "retDayOneEventSent";
    static constexpr std::int64_t kDayOneReturnMillis = 23LL * 3600 * 1000;

    // Settings.
    float playStatusEventInterval = 10.0f;   // s of real time
    float inGameTimeFirstEventDelay = 20.0f;  // s
    float inGameTimeEventInterval = 30.0f;    // s

    static void Describe(TypeBuilder<AnalyticsManager>& t);

    // Generic operations.
    void SendAppMetricaEvent(const std::string& eventName);
    void SendAppMetricaEvent(const std::string& eventName, const std::string& eventParamName,
                             AnalyticsValueHolder eventParamValue);
    void SendAppMetricaEvent(const std::string& eventName, const AnalyticsParams& eventParams);

    // Named operations.
    void SendSessionStartEvent(int sessionNumber);  // once per run
    void SendBotKilledAnalytics(const std::string& botName, int enemiesCount);
    void SendGadsmeLtvEvent(const std::string& currency, double netRevenue);
    void SendLoadingStartEvent();
    void SendLoadingEndEvent();
    void SendPlayerRespawnEvent();
    void SendBuildingBuiltEvent(const std::string& buildingType);
    void SendEnvironmentActivationEvent(const std::string& envType);
    void SendBuildingUpgradedEvent(const std::string& buildingType, int level);
    void SendPlayerUpgradeEvent(const std::string& upgradeName, int upgradeLevel);
    void SendRewardedAdsShownEvent(const std::string& rewardType);
    void SendRewardedAdsClaimedEvent(const std::string& rewardType);
    void SendInterstitialAdsShownEvent();
    void SendUnlockSectorEvent(int& analyticsSectorID);
    void SendSectorCaptureEvent(int& sectorControllerAnalyticsSectorID);
    void SendToolObtainedEvent(const std::string& toolName);
    void SendQuestStartedEvent(int questNumber, const std::string& questTitle);
    void SendQuestStartedEvent(int questNumber, const std::string& questTitle, const std::string& customParamName,
                               const std::string& customParamValue);
    void SendQuestCompletedEvent(int questNumber, const std::string& questTitle, float completionTime);
    void SendAchievementGetEvent(const std::string& achievementName);
    void SendLevelCompleteEvent(const std::string& levelName, int levelCount, int currencyPerLevel);
    void SendLevelFailedEvent(const std::string& levelName);
    void SendLevelStartEvent(const std::string& levelName, int levelCount);
    void SendLevelStartEvent(const std::string& levelName);
    void SendLevelRestartEvent(const std::string& levelName, int restartCount);
    void SendRateUsEvent(int stars, bool isVictory);

    // The first call of a run starts the play-status series.
    void OnLevelLoaded();

    // Run state.
    bool isNewUser() const { return isNewUser_; }
    bool gameLoaded() const { return gameLoaded_; }
    bool sessionStarted() const { return sessionStarted_; }
    float lastEventTimestamp() const { return lastEventTimestamp_; }

protected:
    void Awake() override;
    void OnApplicationQuit() override;

private:
    void Report(const std::string& eventName, const AnalyticsParams& params);
    void CheckDayOneReturn();
    Routine PlayStatusEventSender();
    Routine InGameTimeEventSender();
    void SendRetBySecEvent(float seconds, int intervalNum);
    void SendRetByMinEvent(float seconds, int intervalNum);
    void SaveCurrentDateTime();

    bool isNewUser_ = false;
    bool gameLoaded_ = false;
    bool sessionStarted_ = false;
    float lastEventTimestamp_ = 0.0f;
};

}  // namespace sky
