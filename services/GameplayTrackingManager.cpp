/*
 * Measures play time in tracked levels and reports it as two series of numbered intervals, one by
 * seconds and one by minutes, plus a single cut-off pair. Start restores the stored state, a
 * scene-loading event arms the tracker through InitAmtTracking, and Update then feeds it unscaled
 * frame time. Each series goes on until its last interval, a long delay or a later session blocks
 * it. Counts and blocks are written to PlayerPrefs as they change, so a restart does not repeat
 * intervals already saved.
 */
#include "services/GameplayTrackingManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/storage/PlayerPrefs.h"
#include "flow/IGameController.h"
#include "framework/EventSO.h"
#include "services/AnalyticsEventType.h"
#include "services/AnalyticsManager.h"

namespace sky {

void GameplayTrackingManager::Describe(TypeBuilder<GameplayTrackingManager>& t) {
    t.Base<MonoBehaviour>();
    t.Field("sceneForTrackingNames", &GameplayTrackingManager::sceneForTrackingNames);
    t.Field("sceneLoadingEvent", &GameplayTrackingManager::sceneLoadingEvent);
    t.Field("progressWipedEvent", &GameplayTrackingManager::progressWipedEvent);
    t.Inject("analyticsManager", &GameplayTrackingManager::analyticsManager);
    t.Inject("gameController", &GameplayTrackingManager::gameController);
}

void GameplayTrackingManager::Start() {
    // 1. Services the injection left empty are found by a scene search.
    if (!analyticsManager) analyticsManager = Ref<AnalyticsManager>(world().FindObjectOfType<AnalyticsManager>(true));
    if (!gameController) gameController = Ref<IGameController>(world().FindObjectOfType<IGameController>(true));
    if (EventSO* channel = sceneLoadingEvent.Get())
        channel->Subscribe(this, &GameplayTrackingManager::InitAmtTracking);
    if (EventSO* wiped = progressWipedEvent.Get()) wiped->Subscribe(this, &GameplayTrackingManager::OnProgressWiped);

    // 2. Stored progress.
    secondIntervals_ = PlayerPrefs::GetInt(AmtSecondIntervalsPrefsKey, 0);
    blockSecondsAnalytics_ = PlayerPrefs::GetInt(AmtBlockSecondAnalyticsPrefsKey, 0) == 1;
    minuteIntervals_ = PlayerPrefs::GetInt(AmtMinuteIntervalsPrefsKey, 0);
    blockMinutesAnalytics_ = PlayerPrefs::GetInt(AmtBlockMinuteAnalyticsPrefsKey, 0) == 1;

    // 3. Sessions: from the second on both series are blocked.
    sessionNumber_ = PlayerPrefs::GetInt(SessionNumberPrefsKey, 0) + 1;
    // A first run reads 0 and becomes session 1, which may track. The next reads 1, becomes
    // session 2 and blocks both series, even if the first run left them unfinished.
    if (sessionNumber_ > 1) {
        if (!blockSecondsAnalytics_) {
            blockSecondsAnalytics_ = true;
            PlayerPrefs::SetInt(AmtBlockSecondAnalyticsPrefsKey, 1);
        }
        if (!blockMinutesAnalytics_) {
            blockMinutesAnalytics_ = true;
            PlayerPrefs::SetInt(AmtBlockMinuteAnalyticsPrefsKey, 1);
        }
    }
    PlayerPrefs::SetInt(SessionNumberPrefsKey, sessionNumber_);
    PlayerPrefs::Save();
}

void GameplayTrackingManager::OnDestroy() {
    if (EventSO* channel = sceneLoadingEvent.Get())
        channel->Unsubscribe(this, &GameplayTrackingManager::InitAmtTracking);
    if (EventSO* wiped = progressWipedEvent.Get()) wiped->Unsubscribe(this, &GameplayTrackingManager::OnProgressWiped);
}

// Counts, blocks and the cut-off take the values of an empty store, so the
// next tick cannot write the old progress back. The session number is only
// read at start-up and is left as this run's.
void GameplayTrackingManager::OnProgressWiped() {
    // The tracker stays off until another scene-loading event passes the checks in
    // InitAmtTracking.
    isAmtTrackerInited_ = false;
    amtTimer_ = 1.0f;
    secondsCounter_ = 0.0f;
    secondIntervals_ = 0;
    // With both blocks cleared, the series can start over within this run even when sessionNumber_
    // is above 1.
    blockSecondsAnalytics_ = false;
    minutesCounter_ = 0.0f;
    minuteIntervals_ = 0;
    blockMinutesAnalytics_ = false;
    hasAmtCutOff_ = false;
    cutOffTimer_ = -1.0f;
    secondsTimer_ = 0.0f;
    minutesTimer_ = 0.0f;
}

void GameplayTrackingManager::InitAmtTracking() {
    // Further scene events while the tracker runs change nothing, so a running cut-off timer is
    // not restarted.
    if (isAmtTrackerInited_) return;
    if (!gameController) return;
    const std::string level = gameController->GetCurrentLevelName();
    if (std::find(sceneForTrackingNames.begin(), sceneForTrackingNames.end(), level) == sceneForTrackingNames.end())
        return;
    // Gives up only when both series have reached their full count; with one unfinished, the
    // tracker still starts.
    if (secondIntervals_ >= SecondIntervalsCount && minuteIntervals_ > MinuteIntervalsCount - 1) return;
    secondsTimer_ = 0.0f;
    minutesTimer_ = 0.0f;
    isAmtTrackerInited_ = true;
    hasAmtCutOff_ = PlayerPrefs::GetInt(CutOffAmtPrefsKey, 0) == 1;
    // If the pair was sent before, cutOffTimer_ is left alone and hasAmtCutOff_ keeps the
    // countdown from running.
    if (!hasAmtCutOff_) cutOffTimer_ = FirstCutOffAMT;
}

void GameplayTrackingManager::Update() {
    if (isAmtTrackerInited_) HandleAmtTracker(Time::unscaledDeltaTime());
}

void GameplayTrackingManager::Send(std::string_view eventName, int interval, float secondsPlay) {
    // An interval that finds no analytics is lost: the caller still stores its number, so it is
    // not sent again.
    if (!analyticsManager) return;
    analyticsManager->SendAppMetricaEvent(std::string(eventName), {{"Interval", interval}, {"SecondsPlay", secondsPlay}});
}

void GameplayTrackingManager::HandleAmtTracker(float dt) {
    // 1. The cut-off pair, with integer zeros.
    if (!hasAmtCutOff_ && cutOffTimer_ > 0.0f) {
        cutOffTimer_ -= dt;
        if (cutOffTimer_ <= 0.0f) {
            hasAmtCutOff_ = true;
            // Stored even without an analytics service, so the pair is not tried again in a later
            // run.
            PlayerPrefs::SetInt(CutOffAmtPrefsKey, 1);
            if (analyticsManager) {
                analyticsManager->SendAppMetricaEvent(EventName(AnalyticsEventType::ret_by_sec),
                                                      {{"Interval", 0}, {"SecondsPlay", 0}});
                analyticsManager->SendAppMetricaEvent(EventName(AnalyticsEventType::ret_by_min),
                                                      {{"Interval", 0}, {"SecondsPlay", 0}});
            }
            // Saved here because the function may return before the Save at its end when no tick
            // is due in this frame.
            PlayerPrefs::Save();
        }
    }

    // 2. One tick per second of real time.
    amtTimer_ -= dt;
    // These two timers add up real frame time, while the counters below add 1 per tick. A frame
    // that lasts 30 seconds adds 30 here but at most one tick there, and that gap is how a stalled
    // game is noticed.
    secondsTimer_ += dt;
    minutesTimer_ += dt;
    if (amtTimer_ > 0.0f) return;

    bool sent = false;
    // 3. Seconds series.
    if (!blockSecondsAnalytics_ && secondIntervals_ <= SecondIntervalsCount - 1) {
        secondsCounter_ += 1.0f;
        if (secondsCounter_ >= SecondsForAMT) {
            ++secondIntervals_;
            // The series ends at its last interval, or when this one took longer in real time than
            // the allowed delay.
            if (secondsTimer_ > BrokeSecondsAnalyticsDelay || secondIntervals_ == SecondIntervalsCount) {
                blockSecondsAnalytics_ = true;
                PlayerPrefs::SetInt(AmtBlockSecondAnalyticsPrefsKey, 1);
            }
            secondsTimer_ = 0.0f;
            secondsCounter_ = 0.0f;
            // Sent even when this interval has just set the block, so the closing interval is
            // reported too. SecondsPlay is the nominal time, interval number times interval
            // length, not the measured time.
            Send(EventName(AnalyticsEventType::ret_by_sec), secondIntervals_,
                 static_cast<float>(secondIntervals_) * SecondsForAMT);
            PlayerPrefs::SetInt(AmtSecondIntervalsPrefsKey, secondIntervals_);
            sent = true;
        }
    }
    // 4. Minutes series.
    if (!blockMinutesAnalytics_ && minuteIntervals_ <= MinuteIntervalsCount - 1) {
        minutesCounter_ += 1.0f;
        if (minutesCounter_ >= OneMinuteForAMT) {
            minutesCounter_ = 0.0f;
            ++minuteIntervals_;
            if (minuteIntervals_ == MinuteIntervalsCount) {
                blockMinutesAnalytics_ = true;
            } else if (minutesTimer_ >= BrokeMinutesAnalyticsDelay) {
                blockMinutesAnalytics_ = true;
            }
            // Reset after the delay test has read it, so the next interval is measured from zero.
            minutesTimer_ = 0.0f;
            if (blockMinutesAnalytics_) PlayerPrefs::SetInt(AmtBlockMinuteAnalyticsPrefsKey, 1);
            Send(EventName(AnalyticsEventType::ret_by_min), minuteIntervals_,
                 static_cast<float>(minuteIntervals_) * OneMinuteForAMT);
            PlayerPrefs::SetInt(AmtMinuteIntervalsPrefsKey, minuteIntervals_);
            sent = true;
        }
    }
    // 5.
    if (blockSecondsAnalytics_ && blockMinutesAnalytics_) isAmtTrackerInited_ = false;
    if (sent) PlayerPrefs::Save();
    // Starts a full second again and drops any overshoot. With frames of 0.4 s the timer goes 0.6,
    // 0.2, -0.2, so the tick comes after 1.2 s and the next one needs another full second.
    amtTimer_ = 1.0f;
}

}  // namespace sky
