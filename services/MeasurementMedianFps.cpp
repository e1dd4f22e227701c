/*
 * Update starts the Measure coroutine on the first frame, and that coroutine does the rest across
 * frames. It fills samples_, reduces them through Median and Category, and passes both results to
 * the analytics manager. The time limit is the sum of the sampled frame durations, so a faster
 * device collects more samples.
 */
#include "services/MeasurementMedianFps.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "services/AnalyticsEventType.h"
#include "services/AnalyticsManager.h"

namespace sky {

void MeasurementMedianFps::Describe(TypeBuilder<MeasurementMedianFps>& t) {
    t.Base<MonoBehaviour>();
    t.Field("FpsHighBorder", &MeasurementMedianFps::FpsHighBorder);
    t.Field("FpsMiddleHighBorder", &MeasurementMedianFps::FpsMiddleHighBorder);
    t.Field("FpsMiddleBottomBorder", &MeasurementMedianFps::FpsMiddleBottomBorder);
}

int MeasurementMedianFps::Median(std::vector<int> samples) {
    // Without this return, n / 2 - 1 below would wrap around for n = 0 and index outside the
    // vector.
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    const std::size_t n = samples.size();
    if (n % 2 == 1) return samples[n / 2];
    // The integer division drops the half: 20 and 25 give 22.
    return (samples[n / 2 - 1] + samples[n / 2]) / 2;
}

std::string MeasurementMedianFps::Category(int median) const {
    // The high test comes first because a median of 60 also exceeds FpsMiddleHighBorder and would
    // otherwise count as low. With the default borders 25 and up is high, 18 to 24 medium and 17
    // or less low.
    if (median >= FpsHighBorder) return "high";
    if (median < FpsMiddleBottomBorder || median > FpsMiddleHighBorder) return "low";
    return "medium";
}

void MeasurementMedianFps::Update() {
    if (analyticsStarted_) return;
    analyticsStarted_ = true;
    StartRoutine(Measure());
}

Routine MeasurementMedianFps::Measure() {
    float summed = 0.0f;
    while (summed < TimeToMeasurementMedianFps) {
        const float dt = Time::unscaledDeltaTime();
        // A frame without duration has no rate; it is not sampled.
        if (dt > 0.0f) {
            // The cap keeps the rate within int range for the cast below, however short the frame;
            // a frame of 0.04 s gives 25.
            const float rate = std::min(1.0f / dt, 1.0e6f);
            samples_.push_back(static_cast<int>(std::nearbyint(rate)));  // halves to even
            summed += dt;
        }
        co_await NextFrame();
    }
    const int median = Median(samples_);
    if (!analyticsManager) analyticsManager = Ref<AnalyticsManager>(world().FindObjectOfType<AnalyticsManager>(true));
    categoryFps_ = Category(median);
    // Without an analytics manager both events are skipped, but categoryFps_ is already set and
    // the object still goes away.
    if (AnalyticsManager* analytics = analyticsManager.Get()) {
        analytics->SendAppMetricaEvent(EventName(AnalyticsEventType::MedianFps), {{"median_fps", median}});
        analytics->SendAppMetricaEvent(EventName(AnalyticsEventType::CategoryFps), {{"category_fps", categoryFps_}});
    }
    co_await NextFrame();
    Destroy(gameObject());
}

}  // namespace sky
