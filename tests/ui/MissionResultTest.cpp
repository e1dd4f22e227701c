// The mission-result screen of the shipped canvas, shown by a won quest with
// a coin bonus: the quest strip, the multiplier slider and its cells, the ad
// check on game time, the payments (once per showing) and the closing.
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "tests/ui/ProgressTestSupport.h"
#include "ui/MissionComplete.h"
#include "ui/MissionResult.h"
#include "ui/MissionResultFlyingMoneyController.h"

namespace sky::test {
namespace {

// A quest won through Win opens the result screen, and the tests then drive it by calls, mouse
// clicks and scripted answers from the fake ad service. What it did is read back from the canvas
// objects, the slider's value and the coins and calls recorded by the fake game. The quest chain
// filled in SetUp decides the strip's colours, and the finished quest's bonus of 50 is the base of
// the payments checked here. A test that changes the multipliers does so before Win, because the
// slider's range is checked right after the showing starts.
constexpr const char* kScreen = "MissionResult";
constexpr const char* kMultiply = "MissionResult/Window/MultiplyButtons";
constexpr const char* kNoThanks = "MissionResult/Window/NoThanks";

class MissionResultScreen : public ProgressCanvasTest {
protected:
    void SetUp() override {
        ProgressCanvasTest::SetUp();
        // The chain refers to quests owned by the fixture. They are held by unique_ptr, so adding
        // another one, as the stray quest does, leaves these addresses valid.
        quests->chain = {Ref<QuestInfo>(&Quest("first")), Ref<QuestInfo>(&Quest("finished")),
                         Ref<QuestInfo>(&Quest("later"))};
        quests->chain[1]->bonus = 50;
    }
    MissionResult& result() { return *hub->missionResultScreen.Get(); }
    Slider& slider() { return *Find("MissionResult/Window/Slider").GetComponent<Slider>(); }
    // The quest must be set before the screen is shown, and the one frame lets the screen run its
    // first update, which includes the first ad check.
    void Win(QuestInfo* finished) {
        hub->SetQuestInfo(finished);
        hub->ShowVictoryScreen();
        Step();
    }
    // The slider stopped on a value, as an ad request leaves it.
    void StopAt(float value) {
        // The open ad request holds the slider still, so the value set next stays put over later
        // frames. The value is set after the request and still decides the payment: the multiplier
        // is taken when the reward comes.
        result().ShowRewardAds();
        slider().SetValue(value);
    }
    std::vector<Color> SegmentColours() {
        std::vector<Color> out;
        for (const Ref<GameObject>& s : result().segments()) out.push_back(s->GetComponent<Image>()->color());
        return out;
    }
};

TEST_F(MissionResultScreen, TheStripMarksTheFinishedQuestAndIsMadeOnce) {
    // Read from the shipped component, so recolouring the canvas does not break the test.
    const Color done = result().completedQuestColor, last = result().lastQuestColor,
                ahead = result().nonCompletedQuestColor;
    Win(quests->chain[1].Get());
    EXPECT_TRUE(Paused());
    EXPECT_TRUE(Shown(kScreen));
    EXPECT_FALSE(Shown("VictoryScreen"));
    EXPECT_TRUE(Shown("MissionResult/Window/CoinHolder"));
    EXPECT_EQ(TextOf("MissionResult/Window/Amount"), "50");
    // One unit of slider range per multiplier: five cells give 0..5.
    EXPECT_FLOAT_EQ(slider().maxValue(), 5.0f);
    EXPECT_EQ(SegmentColours(), (std::vector<Color>{done, last, ahead}));
    EXPECT_EQ(Find("MissionResult/Window/QuestStrip").transform().childCount(), 3);
    for (const auto& [cell, label] : std::vector<std::pair<int, std::string>>{{1, "x2"}, {2, "x3"}, {3, "x5"}})
        EXPECT_EQ(TextOf("MissionResult/Window/Cells/Cell" + std::to_string(cell) + "/Label"), label);

    // The first showing has to end completely, closing timer and victory screen included, before
    // Win can start a second one. The extra frame carries the clock past the timer's limit.
    result().Close();
    StepSeconds(result().timerMissionResultClosingMax + kFrame);
    hub->victoryScreen->CloseVictoryScreen();
    // A quest outside the chain marks none; the strip is not made again.
    QuestInfo& stray = Quest("stray");
    stray.bonus = 10;
    Win(&stray);
    EXPECT_EQ(SegmentColours(), (std::vector<Color>{ahead, ahead, ahead}));
    EXPECT_EQ(Find("MissionResult/Window/QuestStrip").transform().childCount(), 3);
}

TEST_F(MissionResultScreen, TheCellUnderTheSliderGrows) {
    result().bonusMultipliers.resize(3);  // three cells: the slider runs 0..3
    Win(quests->chain[1].Get());
    EXPECT_FLOAT_EQ(slider().maxValue(), 3.0f);
    // A value is cut down to its cell, not rounded, so 1.99 is still cell 1. The far end, 3.0,
    // belongs to the last cell, 2, as there is no cell 3.
    for (const auto& [value, cell] : std::vector<std::pair<float, int>>{{0.0f, 0}, {1.99f, 1}, {2.7f, 2}, {3.0f, 2}})
        EXPECT_EQ(result().CellAt(value), cell) << value;
    // Frame by frame: the cell under the slider at 1.3, the others at 1.
    const std::string cells = "MissionResult/Window/Cells/Cell";
    for (int frame = 0; frame < 40; ++frame) {
        Step();
        // The value is read after the step, so the scales must already match the slider's position
        // of the same frame. Indexes count from 0, the cell objects' names from 1.
        const int under = result().CellAt(slider().value());
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(Find(cells + std::to_string(i + 1) + "/Label").transform().localScale().x,
                            i == under ? 1.3f : 1.0f)
                << "frame " << frame << ", cell " << i;
    }
}

TEST_F(MissionResultScreen, TheSliderSwingsBackAndForthInRealTime) {
    Win(quests->chain[1].Get());
    float previous = slider().value();
    bool rose = false, fell = false;
    for (int frame = 0; frame < 80; ++frame) {
        Step();
        const float v = slider().value();
        // One frame moves the slider by at most its speed times the frame length, so a jump from
        // one end to the other would fail here. The small addition allows for float rounding.
        EXPECT_LE(std::abs(v - previous), result().sliderSpeed * kFrame + 1e-4f);
        rose |= v > previous;
        fell |= v < previous;
        previous = v;
    }
    EXPECT_TRUE(rose && fell) << "it turns at both ends";
    // Still paused after all the frames, so the movement cannot have come from game time.
    EXPECT_TRUE(Paused());
}

TEST_F(MissionResultScreen, TheBonusIsPaidOncePerShowing) {
    // The coins expected for the whole showing: 50 plain, or 50 x 3 = 150.
    struct Case {
        const char* name;
        int paid;
    };
    // Cell 2 is x3 on the shipped screen (x2, x3, x5, x3, x2).
    const auto multiplyBy3 = [&] {
        // 1.5 falls in index 1, the second cell, whose multiplier is 3.
        StopAt(1.5f);
        ads->PayReward();
    };
    // The button appears only after its timer, so the wait runs one frame past the longest delay
    // before the click.
    const auto noThanks = [&] {
        StepSeconds(result().timerButtonAppearanceMax + kFrame);
        EXPECT_TRUE(Shown(kNoThanks));
        Click(kNoThanks);
    };
    const auto noThanksThenReward = [&] {
        // With the slider at 1.5 the ad would be worth 150. No-thanks pays the plain 50 first, and
        // the late reward must then add nothing.
        StopAt(1.5f);  // the ad is still showing when no-thanks appears
        StepSeconds(result().timerButtonAppearanceMax + kFrame);
        Click(kNoThanks);
        EXPECT_FALSE(Shown(kMultiply)) << "paid: nothing left to multiply";
        ads->PayReward();
    };
    const std::vector<std::pair<Case, std::function<void()>>> cases = {
        {{"x3 after the ad", 150}, multiplyBy3},
        {{"no, thanks", 50}, noThanks},
        {{"no, thanks, then the ad's reward", 50}, noThanksThenReward},
    };
    for (const auto& [c, act] : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one game, so the total starts again from zero for each showing.
        game->paidCoins = 0;
        Win(quests->chain[1].Get());
        act();
        StepSeconds(0.3f);
        result().Close();  // a second close in the same showing
        result().ShowRewardAds();
        EXPECT_EQ(game->paidCoins, c.paid);
        EXPECT_EQ(game->log.Count("AddSoftCurrency"), 1);
        // Cleared before the closing runs: a payment made while the screen closes stays in the log
        // and breaks the count of the next case.
        game->log.Clear();
        StepSeconds(result().timerMissionResultClosingMax);
        EXPECT_FALSE(Shown(kScreen));
        EXPECT_TRUE(Shown("VictoryScreen")) << "the action it was shown with";
        EXPECT_FALSE(Shown(kNoThanks));
        EXPECT_FALSE(Shown("MissionResult/Window/CoinHolder"));
        // Asks for the object's own flag, since its screen is already hidden. The buttons must be
        // active again for the next showing, although no-thanks had switched them off.
        EXPECT_TRUE(Find(kMultiply).activeSelf());
        hub->victoryScreen->CloseVictoryScreen();
    }
    // The ad log is not cleared between cases, so the front entry is the first case's request.
    EXPECT_EQ(ads->log.Named("RequestRewardedAd").front(), "RequestRewardedAd(MissionResultBonus)");
}

TEST_F(MissionResultScreen, ADismissedOrRefusedAdSetsTheSliderGoingAgain) {
    Win(quests->chain[1].Get());
    StopAt(1.5f);
    StepSeconds(0.5f);
    // Half a second without movement shows that the slider waits for the ad's answer.
    EXPECT_FLOAT_EQ(slider().value(), 1.5f);
    ads->Dismiss();
    StepSeconds(0.2f);
    EXPECT_NE(slider().value(), 1.5f);
    EXPECT_TRUE(result().isSliding());

    ads->adAvailable = false;  // the ad service refuses: its dismiss action runs at once
    result().ShowRewardAds();
    EXPECT_TRUE(result().isSliding());
    EXPECT_EQ(game->paidCoins, 0);
}

TEST_F(MissionResultScreen, TheAdCheckCountsGameTimeSoItStandsWhilePaused) {
    Win(quests->chain[1].Get());  // its first frame checks at once
    EXPECT_TRUE(Shown("MissionResult/Window/MultiplyButtons/MultiplyActive"));
    EXPECT_FALSE(Shown("MissionResult/Window/MultiplyButtons/MultiplyInactive"));
    // A second check would now swap the active button for the inactive one. The game clock stands
    // still during the pause, so three seconds of frames bring no such check.
    ads->adAvailable = false;
    StepSeconds(3.0f);
    EXPECT_TRUE(Shown("MissionResult/Window/MultiplyButtons/MultiplyActive"));
}

TEST_F(MissionResultScreen, PayingFliesACoinToTheScreensCoinHolder) {
    Win(quests->chain[1].Get());
    result().Close();
    const MissionResultFlyingMoneyController& coins = *result().flyingMoneyController.Get();
    // The coin exists as soon as Close returns, with no frame in between. The assert ends the test
    // here if none was made, as an empty list would also satisfy the last check.
    ASSERT_EQ(coins.coins().size(), 1u);
    // Stops two frames short of the closing time, while the screen is still up, so the coin's
    // flight has to be shorter than the closing.
    StepSeconds(result().timerMissionResultClosingMax - 2 * kFrame);
    EXPECT_TRUE(coins.coins().empty()) << "it lands before the screen hides";
}

TEST_F(MissionResultScreen, WithoutCellsThereIsNothingToMultiply) {
    result().bonusMultipliers.clear();
    Win(quests->chain[1].Get());
    EXPECT_FALSE(Shown(kMultiply));
    // The buttons are hidden, so the request is made directly. No cell can supply a multiplier,
    // and the reward falls back to the plain bonus of 50.
    StopAt(1.0f);
    ads->PayReward();
    StepSeconds(0.2f);
    EXPECT_EQ(game->paidCoins, 50);
}

}  // namespace
}  // namespace sky::test
