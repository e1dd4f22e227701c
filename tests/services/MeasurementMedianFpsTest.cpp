// The frame-rate probe: the median rule, the category borders, and a run
// that samples 5 s of real time, reports and removes its object.
#include <vector>

#include "services/AnalyticsManager.h"
#include "services/MeasurementMedianFps.h"
#include "tests/services/ServicesTestSupport.h"

namespace sky::test {
namespace {

// Checks the frame-rate probe in parts and as a whole. Median and Category are called directly
// with fixed values, while the other tests step frames of known length and compare the samples,
// the two reported events and the removal of the probe's object.
class MeasurementMedianFpsTest : public ServicesTest {};

TEST_F(MeasurementMedianFpsTest, MedianOfOddAndEvenCounts) {
    std::vector<int> three_hundred(150, 29);
    three_hundred.insert(three_hundred.end(), 150, 30);
    struct Case {
        std::vector<int> samples;
        int median;
    };
    // Input need not be sorted: 5, 9, 1, 7 has the middle values 5 and 7, giving 6. An even count
    // is cut to a whole number, so 30 and 31 give 30, and an empty list gives 0.
    const Case cases[] = {
        {three_hundred, 29},  // middle values 29 and 30: the integer mean
        {{60, 10, 30}, 30},
        {{31, 30}, 30},
        {{5, 9, 1, 7}, 6},
        {{}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(MeasurementMedianFps::Median(c.samples), c.median);
}

TEST_F(MeasurementMedianFpsTest, CategoryBorders) {
    MeasurementMedianFps& probe = Add<MeasurementMedianFps>("Probe");
    const std::pair<int, const char*> cases[] = {
        {60, "high"}, {25, "high"}, {24, "medium"}, {18, "medium"}, {17, "low"}, {0, "low"},
    };
    for (const auto& [median, category] : cases) EXPECT_EQ(probe.Category(median), category) << median;
}

TEST_F(MeasurementMedianFpsTest, SamplesFiveSecondsReportsAndRemovesItself) {
    Add<AnalyticsManager>("Analytics");
    analytics.Clear();
    // A sixteenth of a second is exact in binary, so 80 frames add up to exactly 5 s without
    // rounding drift.
    world->SetFrameDelta(1.0f / 16.0f);
    GameObject& go = GameObject::Create("FpsProbe");
    MeasurementMedianFps& probe = go.AddComponent<MeasurementMedianFps>();
    // Turns false once the object is destroyed; the plain probe reference must not be used after
    // that.
    const Ref<GameObject> object(&go);
    world->StepFrames(80);
    EXPECT_TRUE(probe.analyticsStarted());
    EXPECT_EQ(probe.samples().size(), 80u);  // 5 s sampled, one sample a frame from the first
    EXPECT_TRUE(Events().empty());
    world->Step();  // the next frame finds the 5 s reached
    EXPECT_EQ(probe.samples().size(), 80u);
    EXPECT_EQ(Events(), (std::vector<std::string>{"MedianFps(median_fps:int=16)", "CategoryFps(category_fps:string=low)"}));
    EXPECT_EQ(probe.categoryFps(), "low");
    EXPECT_TRUE(object);
    world->StepFrames(2);
    EXPECT_FALSE(object);
}

TEST_F(MeasurementMedianFpsTest, RatesRoundHalvesToEven) {
    Add<AnalyticsManager>("Analytics");
    MeasurementMedianFps& probe = Add<MeasurementMedianFps>("FpsProbe");
    world->Step(2.0f);     // 0.5 -> 0
    // A rate is one divided by the frame's length, so a frame of zero length has none.
    world->Step(0.0f);     // no duration: not sampled
    world->Step(0.0625f);  // 16
    ASSERT_EQ(probe.samples().size(), 2u);
    EXPECT_EQ(probe.samples()[0], 0);
    EXPECT_EQ(probe.samples()[1], 16);
}

TEST_F(MeasurementMedianFpsTest, MissingAnalyticsStillEndsTheProbe) {
    GameObject& go = GameObject::Create("FpsProbe");
    go.AddComponent<MeasurementMedianFps>();
    const Ref<GameObject> object(&go);
    world->SetFrameDelta(0.5f);
    // 14 frames of 0.5 s make 7 s, which leaves room after the 5 s of sampling for the object to
    // be removed.
    world->StepFrames(14);
    EXPECT_FALSE(object);
    EXPECT_TRUE(Events().empty());
}

}  // namespace
}  // namespace sky::test
