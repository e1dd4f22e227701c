// The analytics service's play-status series: the zero pair 2 s of game
// time after the first level, then a first-session player's "ret_by_sec"
// every 10 s of real time up to 180 s and "ret_by_min" every minute up to
// 1200 s; lateness stops a series for the run.
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "services/AnalyticsManager.h"
#include "tests/services/ServicesTestSupport.h"

namespace sky::test {
namespace {

class PlayStatusSeriesTest : public ServicesTest {
protected:
    AnalyticsManager& Service(bool firstSession) {
        if (!firstSession) PlayerPrefs::SetInt("first_session", 0);
        AnalyticsManager& a = Add<AnalyticsManager>("Analytics");
        analytics.Clear();
        return a;
    }
    std::vector<std::string> Series(const char* name) const {
        std::vector<std::string> out;
        for (const AnalyticsRecord& r : analytics.records(AnalyticsService::EventAnalytics))
            if (r.eventName == name) out.push_back(ParamsText(r.params));
        return out;
    }
    static std::string Entry(int interval, int seconds) {
        return "Interval:int=" + std::to_string(interval) + ", SecondsPlay:float=" + std::to_string(seconds);
    }
};

TEST_F(PlayStatusSeriesTest, FirstSessionSendsEveryTenSecondsAndEveryMinute) {
    AnalyticsManager& a = Service(true);
    a.OnLevelLoaded();
    world->StepSeconds(1.75f);
    EXPECT_TRUE(Series("ret_by_sec").empty());
    world->StepSeconds(0.25f);
    EXPECT_EQ(Series("ret_by_sec"), std::vector<std::string>{Entry(0, 0)});
    EXPECT_EQ(Series("ret_by_min"), std::vector<std::string>{Entry(0, 0)});

    world->StepSeconds(1300.0f);
    std::vector<std::string> seconds{Entry(0, 0)};
    for (int i = 1; i <= 18; ++i) seconds.push_back(Entry(i, i * 10));
    std::vector<std::string> minutes{Entry(0, 0)};
    for (int i = 1; i <= 20; ++i) minutes.push_back(Entry(i, i * 60));
    EXPECT_EQ(Series("ret_by_sec"), seconds);
    EXPECT_EQ(Series("ret_by_min"), minutes);
}

TEST_F(PlayStatusSeriesTest, TheThreeMinuteTickSendsBothEventsInOrder) {
    AnalyticsManager& a = Service(true);
    a.OnLevelLoaded();
    world->StepSeconds(2.0f + 180.0f);
    const auto records = analytics.records(AnalyticsService::EventAnalytics);
    ASSERT_GE(records.size(), 2u);
    EXPECT_EQ(RecordText(records[records.size() - 2]), "ret_by_sec(" + Entry(18, 180) + ")");
    EXPECT_EQ(RecordText(records.back()), "ret_by_min(" + Entry(3, 180) + ")");
}

TEST_F(PlayStatusSeriesTest, ReturningPlayerGetsOnlyTheZeroPair) {
    AnalyticsManager& a = Service(false);
    a.OnLevelLoaded();
    a.OnLevelLoaded();  // started once
    world->StepSeconds(400.0f);
    EXPECT_EQ(Events(), (std::vector<std::string>{"ret_by_sec(" + Entry(0, 0) + ")", "ret_by_min(" + Entry(0, 0) + ")"}));
}

TEST_F(PlayStatusSeriesTest, PausedLevelDelaysTheZeroPairOnly) {
    AnalyticsManager& a = Service(true);
    Time::SetTimeScale(0.0f);
    a.OnLevelLoaded();
    world->StepSeconds(30.0f);
    EXPECT_TRUE(Events().empty());
    Time::SetTimeScale(1.0f);
    world->StepSeconds(2.0f);
    EXPECT_EQ(Series("ret_by_sec").size(), 1u);
    // From here the ticks run on real time, paused or not.
    Time::SetTimeScale(0.0f);
    world->StepSeconds(20.0f);
    EXPECT_EQ(Series("ret_by_sec"), (std::vector<std::string>{Entry(0, 0), Entry(1, 10), Entry(2, 20)}));
    Time::SetTimeScale(1.0f);
}

TEST_F(PlayStatusSeriesTest, LateSecondsTickStopsTheSecondsSeriesForTheRun) {
    AnalyticsManager& a = Service(true);
    a.OnLevelLoaded();
    world->StepSeconds(22.0f);  // zero pair at 2, ticks at 12 and 22
    ASSERT_EQ(Series("ret_by_sec").size(), 3u);
    world->Step(25.0f);  // a hitch: the next tick comes 25 s after the last send
    world->StepSeconds(300.0f);
    EXPECT_EQ(Series("ret_by_sec"), (std::vector<std::string>{Entry(0, 0), Entry(1, 10), Entry(2, 20)}));
    // The minutes series goes on (its lateness limit is 120 s).
    const auto minutes = Series("ret_by_min");
    ASSERT_GE(minutes.size(), 3u);
    EXPECT_EQ(minutes[1], Entry(1, 60));
}

TEST_F(PlayStatusSeriesTest, MinuteGapOverTwoMinutesStopsTheMinutesSeries) {
    AnalyticsManager& a = Service(true);
    a.OnLevelLoaded();
    world->StepSeconds(2.0f + 180.0f);  // last seconds event at 180 s of play
    ASSERT_EQ(Series("ret_by_min").size(), 4u);
    world->Step(130.0f);  // one tick, 130 s after the last send
    world->StepSeconds(1200.0f);
    EXPECT_EQ(Series("ret_by_min").size(), 4u);
}

}  // namespace
}  // namespace sky::test
