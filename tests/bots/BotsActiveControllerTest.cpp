// The distance culler: a check at the first physics step and then every 2 s
// of game time, squared distances with the limit itself keeping a bot's
// state, the HUD count following, bots removed for good left alone, nothing
// without a hero, and one level walk for a crowd of woken bots.
#include <gtest/gtest.h>

#include "bots/BotsActiveController.h"
#include "bots/BotsLevelLookup.h"
#include "tests/bots/BotsTestSupport.h"

namespace sky::test {
namespace {

class BotsActiveControllerTest : public BotsTest {
protected:
    void SetUp() override {
        BotsTest::SetUp();
        Boot();
    }

    BotsActiveController& Culler(const std::vector<PatrollingBot*>& bots, float distance = 30) {
        GameObject& go = GameObject::Create("Culler");
        go.SetActive(false);
        BotsActiveController& culler = go.AddComponent<BotsActiveController>();
        for (PatrollingBot* b : bots) culler.allNpc.emplace_back(&b->transform());
        culler.distanceNpcActivation = distance;
        go.SetActive(true);
        return culler;
    }
};

TEST_F(BotsActiveControllerTest, TheCheckRunsAtTheFirstStepThenEveryTwoSecondsOnSquaredDistances) {
    Hero();
    PatrollingBot& near = Bot("Near", Vector3(20, 0, 0));
    PatrollingBot& far = Bot("Far", Vector3(0, 0, 40));
    PatrollingBot& edgeOn = Bot("Edge on", Vector3(18, 0, 24));  // exactly 30 m
    PatrollingBot& edgeOff = Bot("Edge off", Vector3(-30, 0, 0));
    edgeOff.gameObject().SetActive(false);
    near.gameObject().SetActive(false);
    Culler({&near, &far, &edgeOn, &edgeOff});
    Step();
    EXPECT_TRUE(near.gameObject().activeSelf());
    EXPECT_FALSE(far.gameObject().activeSelf());
    EXPECT_TRUE(edgeOn.gameObject().activeSelf());
    EXPECT_FALSE(edgeOff.gameObject().activeSelf());
    EXPECT_EQ(ui->enemiesCount, 2);  // the HUD follows the registered bots

    near.transform().SetPosition(Vector3(0, 0, 31));
    StepSeconds(1.9f);
    EXPECT_TRUE(near.gameObject().activeSelf());  // not checked yet
    StepSeconds(0.2f);
    EXPECT_FALSE(near.gameObject().activeSelf());
    EXPECT_EQ(ui->enemiesCount, 1);
}

TEST_F(BotsActiveControllerTest, ABotRemovedForGoodIsNeverTouchedAgainAndWithoutAHeroNothingChanges) {
    PatrollingBot& a = Bot("A", Vector3(0, 0, 50));
    PatrollingBot& b = Bot("B", Vector3(0, 0, 50));
    BotsActiveController& culler = Culler({&a, &b});
    StepSeconds(2.5f);
    EXPECT_TRUE(a.gameObject().activeSelf());  // no hero: both keep their state
    EXPECT_TRUE(b.gameObject().activeSelf());

    Hero();
    culler.RemoveDestroyedNpc(&a.transform());
    culler.RemoveDestroyedNpc(&a.transform());  // not listed any more: nothing
    StepSeconds(2.0f);
    EXPECT_TRUE(a.gameObject().activeSelf());
    EXPECT_FALSE(b.gameObject().activeSelf());
    EXPECT_EQ(culler.allNpc.size(), 1u);

    b.DeactivateBot();  // a removed bot takes itself off the list
    Step();
    EXPECT_TRUE(culler.allNpc.empty());
}

TEST_F(BotsActiveControllerTest, ACrowdWokenInOneCheckFindsHeroAndCullerWithOneLevelWalk) {
    Hero();
    std::vector<PatrollingBot*> crowd;
    for (int i = 0; i < 40; ++i) crowd.push_back(&Bot("Bot " + std::to_string(i), Vector3(i * 0.5f, 0, 45)));
    BotsActiveController& culler = Culler(crowd);
    Step();
    for (PatrollingBot* b : crowd) ASSERT_FALSE(b->gameObject().activeSelf());
    for (PatrollingBot* b : crowd) b->transform().SetPosition(b->transform().position() - Vector3(0, 0, 40));
    const int walks = world->System<BotsLevelLookup>().Walks();
    StepSeconds(2.1f);
    for (PatrollingBot* b : crowd) {
        ASSERT_TRUE(b->gameObject().activeSelf());
        EXPECT_EQ(b->ActiveController(), &culler);
        EXPECT_NE(b->Player(), nullptr);
    }
    EXPECT_EQ(world->System<BotsLevelLookup>().Walks(), walks);  // all found what the first wake found
    EXPECT_EQ(ui->enemiesCount, 40);
}

}  // namespace
}  // namespace sky::test
