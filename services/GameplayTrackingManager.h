#pragma once
// The first-session play-time tracker, a service of "LoadingScene". In the
// levels of its list it counts one-second ticks of real time and sends
// "ret_by_sec" every 10 ticks (18 events at most) and "ret_by_min" every 60
// ticks (20 at most), plus one cut-off pair 2 s after tracking first
// starts. From the second session on, and when its ticks come late, a
// series is blocked for good. Counts and blocks survive in the store.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "framework/IBean.h"

namespace sky {

class AnalyticsManager;
class EventSO;
class IGameController;

class GameplayTrackingManager : public MonoBehaviour, public virtual IBean {
public:
    static constexpr float FirstCutOffAMT = 2.0f;
    static constexpr float SecondsForAMT = 10.0f;
    static constexpr float OneMinuteForAMT = 60.0f;
    static constexpr int SecondIntervalsCount = 18;
    static constexpr int MinuteIntervalsCount = 20;
    static constexpr float BrokeSecondsAnalyticsDelay = 20.0f;
    static constexpr float BrokeMinutesAnalyticsDelay = 120.0f;

    static constexpr std::string_view AmtSecondIntervalsPrefsKey = "AMTSecondIntervals";
    static constexpr std::string_view AmtMinuteIntervalsPrefsKey = "AMTMinuteIntervals";
    static constexpr std::string_view AmtBlockSecondAnalyticsPrefsKey = "AMTBlockSecondAnalytics";
    static constexpr std::string_view AmtBlockMinuteAnalyticsPrefsKey = "AMTBlockMinuteAnalytics";
    static constexpr std::string_view SessionNumberPrefsKey = "SessionNumber";
    static constexpr std::string_view CutOffAmtPrefsKey = "CutOffAmt";

    // Settings (authored).
    std::vector<std::string> sceneForTrackingNames;
    Ref<EventSO> sceneLoadingEvent;
    // Raised right after every stored key was deleted: the series start over
    // as in a first session, tracking again from the next level load.
    Ref<EventSO> progressWipedEvent;

    static void Describe(TypeBuilder<GameplayTrackingManager>& t);

    // State.
    bool isAmtTrackerInited() const { return isAmtTrackerInited_; }
    int secondIntervals() const { return secondIntervals_; }
    int minuteIntervals() const { return minuteIntervals_; }
    bool blockSecondsAnalytics() const { return blockSecondsAnalytics_; }
    bool blockMinutesAnalytics() const { return blockMinutesAnalytics_; }
    int sessionNumber() const { return sessionNumber_; }
    bool hasAmtCutOff() const { return hasAmtCutOff_; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void InitAmtTracking();
    void OnProgressWiped();
    void HandleAmtTracker(float dt);
    void Send(std::string_view eventName, int interval, float secondsPlay);

    Ref<AnalyticsManager> analyticsManager;
    Ref<IGameController> gameController;

    bool isAmtTrackerInited_ = false;
    float amtTimer_ = 1.0f;
    float secondsCounter_ = 0.0f;
    int secondIntervals_ = 0;
    bool blockSecondsAnalytics_ = false;
    float minutesCounter_ = 0.0f;
    int minuteIntervals_ = 0;
    bool blockMinutesAnalytics_ = false;
    int sessionNumber_ = 0;
    bool hasAmtCutOff_ = false;
    float cutOffTimer_ = -1.0f;
    float secondsTimer_ = 0.0f;
    float minutesTimer_ = 0.0f;
};

}  // namespace sky
