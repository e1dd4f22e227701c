// The coin pickup: an information arrow asked for each frame, coins paid on
// the hero's touch with a tap and no sound, then parked.
#include "flow/CurrencyPickup.h"
#include "tests/flow/LootTestSupport.h"

namespace sky::test {
namespace {

class CurrencyPickupTest : public LootTest {};

TEST_F(CurrencyPickupTest, TheHerosTouchPaysItsCoinsAndParksIt) {
    Boot();
    TestPlayerController& h = Hero({10, 0, 10});
    GameObject& go = GameObject::Create("Coins");
    go.SetLayer(LayerMask::NameToLayer("Loot"));
    go.transform().SetPosition({0, 1, 0});
    SphereCollider& sphere = go.AddComponent<SphereCollider>();
    sphere.SetIsTrigger(true);
    CurrencyPickup& coins = go.AddComponent<CurrencyPickup>();
    coins.currencyAmount = 250;
    world->StepFrames(3);
    EXPECT_EQ(ui->arrowRequests[&coins.transform()], 3) << "one request a frame";
    EXPECT_TRUE(game->log.calls.empty());

    h.transform().SetPosition({0, 0, 0});
    world->StepFrames(2);
    EXPECT_EQ(game->log.calls, std::vector<std::string>{"AddSoftCurrency(250)"});
    EXPECT_EQ(Haptics::lightImpactCount(), 1);
    EXPECT_TRUE(sound->log.calls.empty());
    ASSERT_NE(PoolSystem::Instance(), nullptr);
    EXPECT_TRUE(PoolSystem::Instance()->IsParked(coins));
    EXPECT_TRUE(game->addedResources.empty()) << "not through AddResource";
}

}  // namespace
}  // namespace sky::test
