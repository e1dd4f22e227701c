// The play-time tracker on a stepped clock (four frames a second): the
// cut-off pair, the series at 10 and 60 ticks with their caps, blocking
// from the second session on and after late ticks, the level list, and the
// stored counters.
#include <memory>
#include <string>
#include <vector>

#include "framework/EventSO.h"
#include "services/AnalyticsManager.h"
#include "services/GameplayTrackingManager.h"
#include "tests/services/ServicesTestSupport.h"

namespace sky::test {
namespace {

// Steps the play-time tracker through chosen frame lengths and checks what it sends and stores.
// Service builds the analytics manager, a fake game and the tracker, then clears the start-up
// records; LevelReady names the current level and raises the channel the tracker listens to.
// Series and Events read back what was sent, and PlayerPrefs shows what is kept between sessions.
// Service has to run before LevelReady, because it creates the game object that LevelReady writes
// to, and stored counters have to be set before Service.
class GameplayTrackingManagerTest : public ServicesTest {
protected:
    GameplayTrackingManager& Service(std::vector<std::string> levels = {"City"}) {
        Add<AnalyticsManager>("Analytics");
        game = &Add<FakeGameController>("Game");
        GameObject& go = GameObject::Create("Tracker");
        // Kept inactive until the level list and the channel are set, so the tracker is not
        // activated without them.
        go.SetActive(false);
        GameplayTrackingManager& t = go.AddComponent<GameplayTrackingManager>();
        t.sceneForTrackingNames = std::move(levels);
        t.sceneLoadingEvent = Ref<EventSO>(channel.get());
        go.SetActive(true);
        StartRegistry();
        world->Step();  // Start
        analytics.Clear();
        return t;
    }
    void LevelReady(const std::string& name) {
        // The name is set before the raise because the tracker decides during the raise whether
        // this level counts.
        game->currentLevelName = name;
        channel->Invoke();
    }
    std::vector<std::string> Series(const char* name) const {
        std::vector<std::string> out;
        for (const AnalyticsRecord& r : analytics.records(AnalyticsService::EventAnalytics))
            if (r.eventName == name) out.push_back(ParamsText(r.params));
        return out;
    }
    // The interval number and its seconds: the third entry of the 10-tick series is Entry(3, 30).
    // SecondsPlay is a float here but an integer in the cut-off pair, so the two texts differ in
    // type as well.
    static std::string Entry(int interval, int seconds) {
        return "Interval:int=" + std::to_string(interval) + ", SecondsPlay:float=" + std::to_string(seconds);
    }
    static constexpr const char* kCutOff = "Interval:int=0, SecondsPlay:int=0";

    std::unique_ptr<EventSO> channel = std::make_unique<EventSO>();
    FakeGameController* game = nullptr;
};

TEST_F(GameplayTrackingManagerTest, FirstSessionRunsBothSeriesToTheirCaps) {
    GameplayTrackingManager& t = Service();
    EXPECT_EQ(t.sessionNumber(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("SessionNumber", 0), 1);
    LevelReady("City");
    ASSERT_TRUE(t.isAmtTrackerInited());

    world->StepSeconds(1.75f);
    EXPECT_TRUE(Events().empty());
    world->StepSeconds(0.25f);  // 2 s: the cut-off pair, with integer zeros
    EXPECT_EQ(Events(), (std::vector<std::string>{std::string("ret_by_sec(") + kCutOff + ")",
                                                  std::string("ret_by_min(") + kCutOff + ")"}));
    EXPECT_EQ(PlayerPrefs::GetInt("CutOffAmt", 0), 1);

    world->StepSeconds(8.0f);  // tick 10
    EXPECT_EQ(Series("ret_by_sec").back(), Entry(1, 10));
    world->StepSeconds(50.0f);  // tick 60
    EXPECT_EQ(Series("ret_by_min").back(), Entry(1, 60));

    // Brings the total to 1260 s, past both caps: 18 entries of 10 ticks end at 180 and 20 entries
    // of 60 ticks at 1200.
    world->StepSeconds(1200.0f);
    std::vector<std::string> seconds{kCutOff};
    for (int i = 1; i <= 18; ++i) seconds.push_back(Entry(i, i * 10));
    std::vector<std::string> minutes{kCutOff};
    for (int i = 1; i <= 20; ++i) minutes.push_back(Entry(i, i * 60));
    EXPECT_EQ(Series("ret_by_sec"), seconds);
    EXPECT_EQ(Series("ret_by_min"), minutes);
    EXPECT_FALSE(t.isAmtTrackerInited());  // both series blocked: the tracker stopped
    EXPECT_EQ(PlayerPrefs::GetInt("AMTSecondIntervals", 0), 18);
    EXPECT_EQ(PlayerPrefs::GetInt("AMTMinuteIntervals", 0), 20);
    EXPECT_EQ(PlayerPrefs::GetInt("AMTBlockSecondAnalytics", 0), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("AMTBlockMinuteAnalytics", 0), 1);

    // Capped: a later level does not start it.
    LevelReady("City");
    EXPECT_FALSE(t.isAmtTrackerInited());
}

TEST_F(GameplayTrackingManagerTest, TicksCountNotSeconds) {
    Service();
    LevelReady("City");
    // A frame longer than a second still gives a single tick, so ten frames reach the first entry,
    // and it reports 10 although 15 s have passed.
    for (int i = 0; i < 10; ++i) world->Step(1.5f);  // each frame one tick, 15 s in all
    EXPECT_EQ(Series("ret_by_sec"), (std::vector<std::string>{kCutOff, Entry(1, 10)}));
}

TEST_F(GameplayTrackingManagerTest, SecondSessionBlocksBothSeriesBeforeAnyLevel) {
    PlayerPrefs::SetInt("SessionNumber", 1);
    GameplayTrackingManager& t = Service();
    EXPECT_EQ(t.sessionNumber(), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("SessionNumber", 0), 2);
    EXPECT_TRUE(t.blockSecondsAnalytics());
    EXPECT_TRUE(t.blockMinutesAnalytics());
    EXPECT_EQ(PlayerPrefs::GetInt("AMTBlockSecondAnalytics", 0), 1);
    LevelReady("City");
    EXPECT_TRUE(t.isAmtTrackerInited());
    // A listed level still starts the tracker in a blocked session; the first tick finds both
    // series blocked and stops it, before the cut-off pair is due.
    world->StepSeconds(1.0f);  // its first tick stops it
    EXPECT_FALSE(t.isAmtTrackerInited());
    world->StepSeconds(120.0f);
    EXPECT_TRUE(Events().empty());
}

TEST_F(GameplayTrackingManagerTest, OnlyListedLevelsStartIt) {
    GameplayTrackingManager& t = Service({"City", "Docks"});
    LevelReady("Hub");
    EXPECT_FALSE(t.isAmtTrackerInited());
    world->StepSeconds(30.0f);
    EXPECT_TRUE(Events().empty());
    LevelReady("Docks");
    EXPECT_TRUE(t.isAmtTrackerInited());
}

TEST_F(GameplayTrackingManagerTest, StoredCutOffIsNotSentAgain) {
    PlayerPrefs::SetInt("CutOffAmt", 1);
    PlayerPrefs::SetInt("AMTSecondIntervals", 4);
    Service();
    LevelReady("City");
    world->StepSeconds(10.0f);
    // Counting resumes from the stored 4, so the next entry is number 5. Its seconds follow from
    // that number, 5 * 10 = 50, not from the 10 s played in this run.
    EXPECT_EQ(Series("ret_by_sec"), std::vector<std::string>{Entry(5, 50)});
    EXPECT_TRUE(Series("ret_by_min").empty());
}

TEST_F(GameplayTrackingManagerTest, LateSecondsEventIsSentAndBlocksTheSeries) {
    GameplayTrackingManager& t = Service();
    LevelReady("City");
    world->StepSeconds(9.0f);  // nine ticks
    // The long frame moves the clock on by 21 s but adds one tick, so the tenth tick falls 9 + 21
    // = 30 s after the level was raised.
    world->Step(21.0f);        // the tenth tick, 21 s after tracking started
    EXPECT_EQ(Series("ret_by_sec").back(), Entry(1, 10));
    EXPECT_TRUE(t.blockSecondsAnalytics());
    EXPECT_EQ(PlayerPrefs::GetInt("AMTBlockSecondAnalytics", 0), 1);
    // The ticks now reach 110, enough for one entry at 60 in the minutes series but for many more
    // in the seconds series if it were still open.
    world->StepSeconds(100.0f);
    EXPECT_EQ(Series("ret_by_sec").size(), 2u);  // cut-off and the late one
    EXPECT_EQ(Series("ret_by_min").size(), 2u);  // the minutes series goes on
}

TEST_F(GameplayTrackingManagerTest, LateMinutesEventAtTheLimitBlocksTheSeries) {
    GameplayTrackingManager& t = Service();
    LevelReady("City");
    world->StepSeconds(59.0f);
    // 59 + 61 = 120 s, so reaching the limit exactly already counts as late.
    world->Step(61.0f);  // the 60th tick, exactly 120 s after tracking started
    EXPECT_EQ(Series("ret_by_min").back(), Entry(1, 60));
    EXPECT_TRUE(t.blockMinutesAnalytics());
    // Another 200 ticks would pass 120, 180 and 240; the size stays at the cut-off and the one
    // late entry.
    world->StepSeconds(200.0f);
    EXPECT_EQ(Series("ret_by_min").size(), 2u);
}

}  // namespace
}  // namespace sky::test
