// The experience bar's fill animation with and without a level-up, and the
// fly-in arrows.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/ui/HubTestSupport.h"
#include "ui/ExperienceArrowMover.h"
#include "ui/ExperienceBar.h"
#include "ui/ProgressBarArrowSpawner.h"

namespace sky::test {
namespace {

// Sends level, amount and need to the experience bar through the hub and checks fill, label, sound
// and hero calls frame by frame. A forced refresh sets the values at once, while any other gain
// runs as an animation of half a second, or two in a row on a level-up. Ten steps make half a
// second here, so Step(5) lands halfway through a run. Arrows put a flight before the refresh: the
// bar moves only after one has arrived, or at once when there is no hero to start from.
class ExperienceBarTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        Load();
    }
    float Fill() const { return hub->experienceBar->fill(); }
    std::string Amount() const { return TextOf("Experience/Amount"); }
    std::vector<ExperienceArrowMover*> Arrows() const { return world->FindObjectsOfType<ExperienceArrowMover>(); }
};

TEST_F(ExperienceBarTest, AForcedRefreshSetsFillAndLabelsAtOnceWithoutSound) {
    hub->RefreshExperienceBar(3, 40, 100, true);
    EXPECT_FLOAT_EQ(Fill(), 0.4f);
    EXPECT_EQ(TextOf("Experience/Level"), "LV 3");
    EXPECT_EQ(Amount(), "40/100");
    // Twenty frames would be enough for a whole animation, so an unchanged fill shows that none
    // was started.
    Step(20);
    EXPECT_FLOAT_EQ(Fill(), 0.4f);
    EXPECT_TRUE(sound->log.calls.empty());

    hub->RefreshExperienceBar(4, 5, 0, true);  // a level that needs nothing reads full
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    EXPECT_EQ(Amount(), "5/0");
}

TEST_F(ExperienceBarTest, AGainWithoutALevelUpFillsTowardsTheNewAmountInHalfASecond) {
    Step();
    hub->RefreshExperienceBar(3, 40, 100, true);
    hub->RefreshExperienceBar(3, 90, 100, false);
    EXPECT_FLOAT_EQ(Fill(), 0.4f);  // the first step runs at once, at t = 0
    Step(5);                        // t = 0.25 s
    // Halfway from 40 to 90 is 65.
    EXPECT_NEAR(Fill(), 0.65f, 1e-5f);
    EXPECT_EQ(Amount(), "65/100");
    Step(5);  // the step at t = 0.5 s is applied
    EXPECT_FLOAT_EQ(Fill(), 0.9f);
    EXPECT_EQ(Amount(), "90/100");
    EXPECT_EQ(hub->experienceBar->shownAmount(), 90);
    EXPECT_EQ(hub->experienceBar->runningAnimations(), 0);
    EXPECT_EQ(sound->log.Count("PlayClip"), 0);

    hub->RefreshExperienceBar(3, 80, 100, false);  // below what is shown, same level: nothing runs
    EXPECT_EQ(hub->experienceBar->runningAnimations(), 0);
}

TEST_F(ExperienceBarTest, ALevelUpRunsOverTheTopWithSoundAndEffectThenFromEmpty) {
    TestPlayerController& hero = AddHero();
    Step();
    hub->OnLoadingFinished();
    hub->RefreshExperienceBar(3, 80, 100, true);
    // Cleared so that OnLevelUp must be the only call the hero gets from the level-up.
    hero.log.Clear();

    hub->RefreshExperienceBar(4, 30, 150, false);
    EXPECT_EQ(TextOf("Experience/Level"), "LV 4");
    Step(5);  // half the run-over: counting to the old threshold, over the new need
    // The first run goes from 80 to the old need of 100, so halfway is 90 and the fill 90/100. The
    // label already divides by the new need, 150.
    EXPECT_NEAR(Fill(), 0.9f, 1e-5f);
    EXPECT_EQ(Amount(), "90/150");
    EXPECT_TRUE(hero.log.calls.empty());
    EXPECT_EQ(sound->log.Count("PlayClip"), 0);
    Step(5);
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    EXPECT_EQ(Amount(), "100/150");
    // Sound and hero effect come when the bar reaches the top, not when the refresh is asked for:
    // both logs were still empty five frames earlier.
    EXPECT_EQ(sound->log.Named("PlayClip"), (std::vector<std::string>{"PlayClip(LvlUp, Effects)"}));
    EXPECT_EQ(hero.log.calls, (std::vector<std::string>{"OnLevelUp()"}));
    Step();  // a frame later the main run starts from empty
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
    EXPECT_EQ(Amount(), "0/150");
    Step(10);
    // The second run ends at 30/150 = 0.2.
    EXPECT_NEAR(Fill(), 0.2f, 1e-5f);
    EXPECT_EQ(Amount(), "30/150");
    EXPECT_EQ(hub->experienceBar->runningAnimations(), 0);
}

TEST_F(ExperienceBarTest, ALevelUpWithoutAHeroStillRunsTheBar) {
    hub->OnLoadingFinished();
    Step();
    hub->RefreshExperienceBar(1, 90, 100, true);
    hub->RefreshExperienceBar(2, 10, 200, false);
    // 1.5 s covers both runs and the frame between them; the bar ends at 10/200 = 0.05, and the
    // sound plays without a hero.
    Step(30);
    EXPECT_NEAR(Fill(), 0.05f, 1e-5f);
    EXPECT_EQ(sound->log.Count("PlayClip"), 1);
}

// Whole hundreds are counted and then limited: 250 gives 2, 1500 gives 15 and is cut to 10, while
// 99 and -30 give 0 and are raised to 1.
TEST(ExperienceArrowCount, OneArrowPerHundredWithinOneAndTen) {
    const std::pair<int, int> cases[] = {{0, 1}, {50, 1}, {99, 1}, {250, 2}, {1000, 10}, {1500, 10}, {-30, 1}};
    for (auto [exp, arrows] : cases) EXPECT_EQ(ProgressBarArrowSpawner::ArrowCount(exp), arrows) << exp;
}

TEST_F(ExperienceBarTest, ArrowsBurstAroundTheHeroFlyToTheBarAndOnlyTheFirstRefreshesIt) {
    AddHero(Vector3(0, 1, 0));  // straight ahead of the camera: the screen centre
    Step();
    hub->OnLoadingFinished();
    hub->RefreshExperienceBar(2, 10, 100, true);

    // A gain of 400 makes four arrows; the bar is to go from 10 to 60 of 100.
    hub->SpawnExpArrows(2, 60, 100, 400);
    const auto arrows = Arrows();
    ASSERT_EQ(arrows.size(), 4u);
    // The burst radius is a tenth of the screen width, 192, so the first arrow heads for (1152,
    // 540). The others follow at quarter turns: up, left and down.
    const float w = 0.1f * 1920.0f;
    const Vector2 start(960, 540);
    const Vector2 expected[] = {{start.x + w, start.y}, {start.x, start.y + w}, {start.x - w, start.y}, {start.x, start.y - w}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(arrows[i]->RectTrans()->anchoredPosition().x, start.x, 1e-2f);
        EXPECT_NEAR(arrows[i]->firstPoint().x, expected[i].x, 1e-2f) << i;
        EXPECT_NEAR(arrows[i]->firstPoint().y, expected[i].y, 1e-2f) << i;
        EXPECT_EQ(arrows[i]->state(), ArrowState::moveAside);
    }
    // The bar's bottom-left corner (centre (960, 940), 600 x 20).
    EXPECT_NEAR(arrows[0]->secondPoint().x, 660.0f, 1e-2f);
    // 960 - 300 = 660 and 940 - 10 = 930: half the bar's size taken from its centre.
    EXPECT_NEAR(arrows[0]->secondPoint().y, 930.0f, 1e-2f);
    EXPECT_FLOAT_EQ(Fill(), 0.1f);  // nothing yet

    StepSeconds(1.0f);
    EXPECT_TRUE(Arrows().empty());
    EXPECT_EQ(sound->log.Named("PlayClip").front(), "PlayClip(ExperienceGain, Effects)");
    // Four arrows have landed but the gain sound played once, so the later ones did not repeat the
    // refresh.
    EXPECT_EQ(sound->log.Count("PlayClip"), 1);
    // Longer than the half-second fill, so the bar has settled at 60/100.
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(Fill(), 0.6f);
}

TEST_F(ExperienceBarTest, WithoutAHeroNoArrowFliesAndTheBarRefreshesAtOnce) {
    hub->OnLoadingFinished();
    hub->RefreshExperienceBar(2, 10, 100, true);
    hub->SpawnExpArrows(2, 60, 100, 400);
    EXPECT_TRUE(Arrows().empty());
    // The gain sound still plays once although nothing flies.
    EXPECT_EQ(sound->log.Count("PlayClip"), 1);
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(Fill(), 0.6f);
}

}  // namespace
}  // namespace sky::test
