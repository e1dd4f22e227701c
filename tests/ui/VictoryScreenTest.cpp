// The victory screen of the shipped canvas, paused as the hub shows it: the
// progress toward the next star-track reward, its real-time fill, the Next
// clicks and the self-closing wait.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "tests/ui/ProgressTestSupport.h"
#include "ui/MissionComplete.h"

namespace sky::test {
namespace {

constexpr float kIntro = 0.8f;  // the screen's timeline
constexpr const char* kPercent = "VictoryScreen/Window/Progress/Percent";

class VictoryScreen : public ProgressCanvasTest {
protected:
    MissionComplete& victory() { return *hub->victoryScreen.Get(); }
    float Fill() { return Find("VictoryScreen/Window/Progress/Fill").GetComponent<Image>()->fillAmount(); }
    void Win(int stars) {
        game->stars = stars;
        hub->ShowVictoryScreen();
    }
};

TEST_F(VictoryScreen, ProgressIsTheShareOfTheWayFromTheLastNeedInSinglePrecision) {
    Icon(DropType::FrostSpell, "ui/icons/upgrades/FrostMagic.json");
    struct Case {
        std::vector<int> needs;
        int stars;
        std::string percent;
        float fill;
        std::string title;
    };
    const Case cases[] = {
        {{10}, 7, "70%", 0.7f, ""},  // 69 in double precision
        {{5, 10, 20}, 7, "40%", 0.4f, ""},
        {{5, 10, 20}, 10, "100%", 1.0f, MissionComplete::UnlockTitle},
        {{5, 10, 20}, 5, "100%", 1.0f, MissionComplete::UnlockTitle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent + " from " + std::to_string(c.stars));
        Track(c.needs);
        hub->OnLoadingFinished();
        Win(c.stars);
        StepSeconds(kIntro + MissionComplete::ProgressFillTime + 0.2f);
        EXPECT_TRUE(Shown("VictoryScreen"));
        EXPECT_EQ(TextOf(kPercent), c.percent);
        EXPECT_FLOAT_EQ(Fill(), c.fill);
        EXPECT_EQ(TextOf("VictoryScreen/Window/Title"), c.title);
        StepSeconds(MissionComplete::CloseDelay);
        EXPECT_FALSE(Shown("VictoryScreen")) << "closes by itself";
        EXPECT_FALSE(Paused());
    }
    // Needs that leave no room between them read as done.
    EXPECT_FLOAT_EQ(MissionComplete::Progress(5, 5, 5), 1.0f);
    EXPECT_EQ(MissionComplete::PercentText(MissionComplete::Progress(7, 0, 10)), "70%");
}

TEST_F(VictoryScreen, TheFillAndTheWaitCountRealTimeWhilePaused) {
    Track({5, 10, 20});
    Win(7);
    EXPECT_TRUE(Paused());
    StepSeconds(kIntro);
    EXPECT_FLOAT_EQ(Fill(), 0.0f) << "the fill waits for the timeline";
    StepSeconds(MissionComplete::ProgressFillTime / 2);
    EXPECT_GT(Fill(), 0.1f);
    EXPECT_LT(Fill(), 0.3f);
    StepSeconds(MissionComplete::ProgressFillTime / 2 + 0.1f + 1.8f);
    EXPECT_TRUE(Shown("VictoryScreen"));
    StepSeconds(0.3f);
    EXPECT_FALSE(Shown("VictoryScreen"));
    EXPECT_EQ(LastEvent(), "show_reward(description:string=HardCurrency)");
}

TEST_F(VictoryScreen, NextSkipsToTheEndOfTheFillOnceThenCloses) {
    Track({5, 10, 20});
    const float frame = kFrame;
    struct Case {
        const char* name;
        float before;       // seconds shown before the click
        float closesWithin;  // seconds after the click's frame
    };
    // Before or during the fill: it jumps to 1 s of the 1.5 s fill, ends it
    // and closes. After the fill the wait is dropped.
    const Case cases[] = {{"during the intro", 0.2f, 0.5f + 2 * frame},
                          {"during the fill", kIntro + 0.3f, 0.5f + 2 * frame},
                          {"during the wait", kIntro + 2.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hub->OnLoadingFinished();  // the click count starts over
        Win(7);
        StepSeconds(c.before);
        Click("VictoryScreen/Window/Next");
        if (c.closesWithin > 0) {
            StepSeconds(c.closesWithin - 2 * frame);
            EXPECT_TRUE(Shown("VictoryScreen"));
            StepSeconds(2 * frame);
        }
        EXPECT_FALSE(Shown("VictoryScreen"));
        EXPECT_EQ(TextOf(kPercent), "40%");
    }
    // A second victory in the same level: the first click closes at once.
    Win(7);
    Step();
    Click("VictoryScreen/Window/Next");
    EXPECT_FALSE(Shown("VictoryScreen"));
    EXPECT_FALSE(Paused());
    EXPECT_EQ(victory().nextButtonClicks(), 2);
}

TEST_F(VictoryScreen, WithoutANextRewardNothingFillsAndNextWaitsForASecondClick) {
    Track({5, 10, 20});
    Win(25);
    StepSeconds(6.0f);
    EXPECT_TRUE(Shown("VictoryScreen"));
    EXPECT_FALSE(Shown("VictoryScreen/Window/Reward"));
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
    Click("VictoryScreen/Window/Next");
    StepSeconds(3.0f);
    EXPECT_TRUE(Shown("VictoryScreen")) << "the first click only arms the screen";
    Click("VictoryScreen/Window/Next");
    EXPECT_FALSE(Shown("VictoryScreen"));
    EXPECT_FALSE(Paused());
    EXPECT_TRUE(Shown("QuestsHolder"));
}

TEST_F(VictoryScreen, TheRewardImageShowsTheNextRewardsLootIcon) {
    const auto frost = Icon(DropType::FrostSpell, "ui/icons/upgrades/FrostMagic.json");
    TheWayScreen& way = Track({5, 10, 20});
    way.wayTrack->waySlots[1].SlotReward = DropType::FrostSpell;
    Win(7);
    EXPECT_TRUE(Shown("VictoryScreen/Window/Reward"));
    EXPECT_EQ(Find("VictoryScreen/Window/Reward").GetComponent<Image>()->sprite(), frost);
    EXPECT_EQ(victory().rewardName(), "FrostSpell");
    // A reward without a catalogue entry shows no icon but keeps its own name.
    way.wayTrack->waySlots[1].SlotReward = DropType::Iron;
    hub->victoryScreen->CloseVictoryScreen();
    Win(7);
    EXPECT_EQ(Find("VictoryScreen/Window/Reward").GetComponent<Image>()->sprite(), nullptr);
    hub->victoryScreen->CloseVictoryScreen();
    EXPECT_EQ(LastEvent(), "show_reward(description:string=Iron)");
}

}  // namespace
}  // namespace sky::test
