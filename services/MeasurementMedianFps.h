#pragma once
// A one-shot frame-rate probe placed in a scene: from its first frame it
// samples the frame rate for 5 s of real time, sends the median
// ("MedianFps") and a category ("CategoryFps": "high", "medium" or "low"),
// then removes its own object one frame later.
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class AnalyticsManager;

class MeasurementMedianFps : public MonoBehaviour {
public:
    static constexpr float TimeToMeasurementMedianFps = 5.0f;

    int FpsHighBorder = 25;
    int FpsMiddleHighBorder = 24;
    int FpsMiddleBottomBorder = 18;

    static void Describe(TypeBuilder<MeasurementMedianFps>& t);

    // The middle sample (odd count) or the integer mean of the two middle
    // samples (even count) of the sorted samples; 0 without samples.
    static int Median(std::vector<int> samples);
    // The category of a median with this probe's borders.
    std::string Category(int median) const;

    bool analyticsStarted() const { return analyticsStarted_; }
    const std::string& categoryFps() const { return categoryFps_; }
    const std::vector<int>& samples() const { return samples_; }

protected:
    void Update() override;

private:
    Routine Measure();

    bool analyticsStarted_ = false;
    std::string categoryFps_;
    std::vector<int> samples_;
    Ref<AnalyticsManager> analyticsManager;  // looked up by a scene search when needed
};

}  // namespace sky
