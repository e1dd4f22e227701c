// The timed-bonus pickup over the real ad service and the scripted SDK: the
// "Take" button while the hero is inside and looks at it, the rewarded ad
// named after the bonus, and the bonus only when the ad pays.
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "flow/TemporaryBonusPickup.h"
#include "tests/flow/LootTestSupport.h"
#include "tests/support/AnalyticsText.h"

namespace sky::test {
namespace {

// Places a bonus within the hero's reach and reads the outcome from the UI and game fakes, the
// recorded ads and the object pool.
class TemporaryBonusPickupTest : public LootTest {
protected:
    // In front of the hero at the origin, inside its capsule's reach.
    TemporaryBonusPickup& Bonus(DropType type) {
        return Placed<TemporaryBonusPickup>("Bonus", type, {0, 0.5f, 0.9f},
                                            [](TemporaryBonusPickup& b) { b.forcedPickup = true; });
    }
    std::vector<std::string> AdsShown() const {
        std::vector<std::string> out;
        for (const AnalyticsRecord& r : recording.records(AnalyticsService::EventAnalytics))
            if (r.eventName == "rewarded_ads_shown") out.push_back(RecordText(r));
        return out;
    }
    // False as well when no pool exists, so a true result means that a pool really holds the
    // component.
    bool Parked(const Component& c) const { return PoolSystem::Instance() && PoolSystem::Instance()->IsParked(c); }
};

TEST_F(TemporaryBonusPickupTest, TheAdIsNamedAfterTheBonusAndItsRewardAppliesIt) {
    struct Case {
        DropType authored;
        const char* rewardName;
        const char* applied;
    };
    const Case cases[] = {
        {DropType::EndlessMana, "EndlessMana", "ApplyTemporaryBonus(EndlessMana)"},
        {DropType::EndlessHealth, "EndlessHealth", "ApplyTemporaryBonus(EndlessHealth)"},
        {DropType::MovementSpeed, "MovementSpeed", "ApplyTemporaryBonus(MovementSpeed)"},
        {DropType::Wood, "MovementSpeed", "ApplyTemporaryBonus(MovementSpeed)"},
    };
    for (const Case& c : cases) {
        // Each case gets a new world, so the exact lists below hold one ad and one bonus and
        // nothing from the case before.
        FreshWorld();
        Boot({}, true);
        Hero({0, 0, 0});
        TemporaryBonusPickup& bonus = Bonus(c.authored);
        world->Step();
        EXPECT_EQ(bonus.RewardName(), c.rewardName);
        // Asserted, because a tap means nothing unless the pickup has put up its button.
        ASSERT_EQ(ui->interactTitle, "Take") << c.rewardName;
        ui->TapInteract();
        // Checked before any further frame: the pickup is gone at the tap, whatever the ad brings
        // later.
        EXPECT_TRUE(Parked(bonus)) << "parked at the tap";
        EXPECT_FALSE(ui->interactShown) << "the button closes after the tap";
        // The ad and its reward take some frames to come through.
        world->StepFrames(3);
        EXPECT_EQ(AdsShown(), std::vector<std::string>{std::string("rewarded_ads_shown(reward_type:string=") +
                                                       c.rewardName + ")"});
        EXPECT_EQ(game->log.Named("ApplyTemporaryBonus"), std::vector<std::string>{c.applied});
        EXPECT_FALSE(bonus.CanBeGathered());
        EXPECT_TRUE(game->addedResources.empty()) << "it never flies";
    }
}

TEST_F(TemporaryBonusPickupTest, AnAdThatPaysNothingOrIsNotThereLosesTheBonus) {
    struct Case {
        const char* what;
        bool reachable;
    };
    // The first case shows an ad that is closed without a reward, the second fails earlier, for
    // lack of a network. Both end the same way: the pickup is used up and nothing is applied.
    const Case cases[] = {{"closed without a reward", true}, {"no ad: no network", false}};
    for (const Case& c : cases) {
        FreshWorld();
        Boot({}, true);
        world->System<AdMediation>().script().rewarded.defaultShow = AdShowResult::CloseWithoutReward;
        if (!c.reachable) Reachability::SetReachabilityForTesting(NetworkReachability::NotReachable);
        Hero({0, 0, 0});
        TemporaryBonusPickup& bonus = Bonus(DropType::EndlessMana);
        world->Step();
        ui->TapInteract();
        world->StepFrames(5);
        EXPECT_TRUE(Parked(bonus)) << c.what;
        EXPECT_EQ(game->log.Count("ApplyTemporaryBonus"), 0) << c.what;
        // Reachability is static and outlives the world, so it is restored here or later tests
        // would run offline.
        Reachability::SetReachabilityForTesting(NetworkReachability::ReachableViaLocalAreaNetwork);
    }
}

TEST_F(TemporaryBonusPickupTest, TheButtonIsUpWhileTheHeroIsInsideAndLooksWithin60Degrees) {
    Boot();
    TestPlayerController& h = Hero({0, 0, 0});
    Bonus(DropType::MovementSpeed);
    world->Step();
    EXPECT_EQ(ui->interactTitle, "Take");
    // The bonus lies straight ahead along z, so the turn equals the angle to it: 70 degrees is
    // outside the limit of 60, the 20 below is inside.
    h.transform().SetRotation(Quaternion::Euler(0, 70, 0));
    world->Step();
    EXPECT_FALSE(ui->interactShown) << "looking away";
    h.transform().SetRotation(Quaternion::Euler(0, 20, 0));
    world->Step();
    EXPECT_TRUE(ui->interactShown) << "looking within 60 degrees";
    // Once at the start and once on looking back; the call is not repeated while the button stays
    // up.
    EXPECT_EQ(ui->log.Count("ShowInteractButton"), 2);
    // From here the bonus is still only 20 degrees off the view but 5.9 m away along z, so it is
    // the distance that closes the button.
    h.transform().SetPosition({0, 0, -5});
    world->Step();
    EXPECT_FALSE(ui->interactShown) << "gone out of it";
}

}  // namespace
}  // namespace sky::test
