// Timed-bonus and debuff tiles through the hub: set-up, countdown, the ready
// state, the ad tap and the debuff tile's return to the pool.
#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"
#include "framework/InputManager.h"
#include "hero/DebuffInfo.h"
#include "tests/ui/HubTestSupport.h"
#include "ui/BuffUIElement.h"

namespace sky::test {
namespace {

// Asks the hub for timed-bonus and debuff tiles and checks what each tile shows as time is stepped
// forward. Bonus tiles are looked up by type and debuff tiles by their DebuffInfo, and a repeated
// request reaches the tile that already exists. Taps depend on joystick values raised through the
// InputManager, and their results are read from the ads and game fakes. Debuff tiles also pass
// through the pool, which the tests follow by parking state and by the number of input
// subscribers.
class BuffTiles : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        // The scene must be loaded first, since the input manager is searched for in the world.
        Load();
        input = world->FindObjectOfType<InputManager>();
        ASSERT_NE(input, nullptr);
    }
    BuffUIElement& Bonus(TemporaryBonusType type) {
        BuffUIElement* tile = hub->BonusTile(type).Get();
        EXPECT_NE(tile, nullptr);
        return *tile;
    }
    static bool AdMark(const BuffUIElement& t) { return t.adsIcon->gameObject().activeSelf(); }
    static bool Counting(const BuffUIElement& t) { return t.cdBarHolder->activeSelf(); }
    static std::string TimeText(const BuffUIElement& t) { return t.cdLabel->text(); }
    // Other listeners may share the channel, so tests compare this count with one taken earlier
    // and not with a fixed number.
    std::size_t Subscribers(InputType type) const { return input->FindChannel(type)->SubscriberCount(); }

    InputManager* input = nullptr;
};

TEST_F(BuffTiles, AFreshBonusTileCountsDownAndThenStaysReadyWithTheAdMark) {
    hub->AddBuffIndication(TemporaryBonusType::EndlessHealth, 1.0f, 1.0f);
    BuffUIElement& tile = Bonus(TemporaryBonusType::EndlessHealth);
    EXPECT_TRUE(Counting(tile));
    EXPECT_FALSE(AdMark(tile));
    EXPECT_EQ(tile.bg->sprite(), tile.inactiveBg);
    EXPECT_EQ(tile.icon->sprite(), hub->healthBonusIcon);
    EXPECT_EQ(tile.bg->color().g, 1.0f);  // white
    EXPECT_EQ(TimeText(tile), "1s");
    // The bar shows the share of time gone: with 1 s left of 1 s it is 0, and after 0.5 s it is
    // 0.5.
    EXPECT_FLOAT_EQ(tile.cdBar->fillAmount(), 0.0f);
    StepSeconds(0.5f);
    EXPECT_NEAR(tile.cdBar->fillAmount(), 0.5f, 1e-4f);
    // Takes the total to 1.05 s, just past the end, so the tile has switched to its ready state.
    StepSeconds(0.55f);
    EXPECT_FALSE(Counting(tile));
    EXPECT_TRUE(AdMark(tile));
    EXPECT_EQ(TimeText(tile), "");
    EXPECT_EQ(tile.bg->sprite(), tile.activeBg);
    EXPECT_TRUE(tile.gameObject().activeInHierarchy());  // bonus tiles never go back to the pool
}

TEST_F(BuffTiles, AnExistingBonusTileOnlyGetsTheNewRemainingTime) {
    // No time left of 180 s: the tile is ready from the start, without a countdown.
    hub->AddBuffIndication(TemporaryBonusType::EndlessMana, 0.0f, 180.0f);
    BuffUIElement& tile = Bonus(TemporaryBonusType::EndlessMana);
    EXPECT_TRUE(AdMark(tile));
    EXPECT_FALSE(Counting(tile));
    // The 999 must be ignored: the remaining time becomes 30 while the full time stays 180, and no
    // second tile is made.
    hub->AddBuffIndication(TemporaryBonusType::EndlessMana, 30.0f, 999.0f);
    EXPECT_EQ(&Bonus(TemporaryBonusType::EndlessMana), &tile);
    EXPECT_FLOAT_EQ(tile.timeLeftValue(), 30.0f);
    EXPECT_FLOAT_EQ(tile.fullTimeValue(), 180.0f);
    EXPECT_FALSE(AdMark(tile));
    EXPECT_TRUE(Counting(tile));
    EXPECT_EQ(Find("Buffs").transform().childCount(), 1);

    hub->ResetBuffIndication();  // ends at the next frame
    Step();
    EXPECT_TRUE(AdMark(tile));
    hub->RemoveBuffIndication(TemporaryBonusType::EndlessMana);  // forgets it, leaves it as it is
    EXPECT_FALSE(hub->BonusTile(TemporaryBonusType::EndlessMana));
    EXPECT_TRUE(tile.gameObject().activeSelf());
}

TEST_F(BuffTiles, ATileWithoutAFullTimeReadsFullRatherThanNotANumber) {
    hub->AddBuffIndication(TemporaryBonusType::MovementSpeed, 2.0f, 0.0f);
    BuffUIElement& tile = Bonus(TemporaryBonusType::MovementSpeed);
    // 2 s are left but the full time is 0, so no share can be computed; the bar stays at 1 while
    // time runs.
    EXPECT_FLOAT_EQ(tile.cdBar->fillAmount(), 1.0f);
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(tile.cdBar->fillAmount(), 1.0f);
}

TEST_F(BuffTiles, TheDebuffKeyIsRecordedWithoutSetUp) {
    hub->AddBuffIndication(TemporaryBonusType::Debuff, 5.0f, 5.0f);
    BuffUIElement& tile = Bonus(TemporaryBonusType::Debuff);
    // The call passed 5 s, yet the tile holds 0 and no icon: it exists under this key but nothing
    // was filled in.
    EXPECT_FLOAT_EQ(tile.timeLeftValue(), 0.0f);
    EXPECT_EQ(tile.icon->sprite(), nullptr);
}

TEST_F(BuffTiles, ATapAsksForTheBonusAdOnlyWhenReadyAndTheJoystickIsAtRest) {
    hub->AddBuffIndication(TemporaryBonusType::EndlessMana, 0.0f, 180.0f);
    hub->AddBuffIndication(TemporaryBonusType::MovementSpeed, 10.0f, 180.0f);
    BuffUIElement& ready = Bonus(TemporaryBonusType::EndlessMana);
    EXPECT_TRUE(ready.isSubscribed());

    // Either axis away from zero blocks the tap, whatever its sign. The tile keeps the last value
    // it was sent, so each axis has to be sent back to 0 before the next check.
    input->RaiseInputEvent(InputType::HorizontalMove, 0.4f);
    ready.OnClicked();
    EXPECT_EQ(ads->log.Count("RequestRewardedAd"), 0);
    input->RaiseInputEvent(InputType::HorizontalMove, 0.0f);
    input->RaiseInputEvent(InputType::VerticalMove, -0.1f);
    ready.OnClicked();
    EXPECT_EQ(ads->log.Count("RequestRewardedAd"), 0);
    input->RaiseInputEvent(InputType::VerticalMove, 0.0f);
    // The joystick is at rest here, so the running countdown alone must stop the request.
    Bonus(TemporaryBonusType::MovementSpeed).OnClicked();  // still counting
    EXPECT_EQ(ads->log.Count("RequestRewardedAd"), 0);

    ready.OnClicked();
    EXPECT_EQ(ads->log.Named("RequestRewardedAd"), (std::vector<std::string>{"RequestRewardedAd(EndlessMana)"}));
    // The request carries no callback for a dismissed ad; paying the reward is what leads to the
    // bonus.
    EXPECT_FALSE(ads->lastHadDismiss);
    ads->PayReward();
    EXPECT_EQ(game->log.Named("ApplyTemporaryBonus"),
              (std::vector<std::string>{"ApplyTemporaryBonus(EndlessMana)"}));
}

TEST_F(BuffTiles, ADebuffTileRestartsWhileShownAndGoesBackToThePoolWhenItEnds) {
    auto debuff = std::make_unique<DebuffInfo>();
    debuff->duration = 1.0f;
    debuff->icon = SpriteLibrary::Get("builtin:circle");
    // Taken before the tile exists, so the tile's own subscription shows as exactly one more.
    const std::size_t joystickBefore = Subscribers(InputType::HorizontalMove);

    hub->AddDebuffIndication(debuff.get());
    BuffUIElement* tile = hub->DebuffTile(*debuff).Get();
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(Subscribers(InputType::HorizontalMove), joystickBefore + 1);
    EXPECT_EQ(tile->bg->color().g, 0.0f);  // red
    EXPECT_EQ(tile->icon->sprite(), debuff->icon);
    EXPECT_TRUE(Counting(*tile));
    EXPECT_FALSE(AdMark(*tile));

    // 0.6 s of 1 s are used up before the second hit, so a time left of 1.0 can only come from a
    // restart.
    StepSeconds(0.6f);
    hub->AddDebuffIndication(debuff.get());  // hit again: full time again, same tile
    EXPECT_EQ(hub->DebuffTile(*debuff).Get(), tile);
    EXPECT_FLOAT_EQ(tile->timeLeftValue(), 1.0f);
    tile->OnClicked();  // a debuff tile offers nothing
    EXPECT_EQ(ads->log.Count("RequestRewardedAd"), 0);

    // Counted from the restart, 1.05 s is just past the end. The tile is then parked and has
    // dropped its joystick subscription.
    StepSeconds(1.05f);
    EXPECT_TRUE(PoolSystem::Instance()->IsParked(*tile));
    EXPECT_FALSE(AdMark(*tile));
    EXPECT_EQ(Subscribers(InputType::HorizontalMove), joystickBefore);

    // The next hit takes the parked tile and sets it up again.
    hub->AddDebuffIndication(debuff.get());
    // Getting the same object back shows that the pool reused the parked tile; it must also be
    // active and under Buffs again.
    EXPECT_EQ(hub->DebuffTile(*debuff).Get(), tile);
    EXPECT_TRUE(tile->gameObject().activeInHierarchy());
    EXPECT_EQ(tile->transform().parent(), &Find("Buffs").transform());
    // Injected once per tile object: a hand-out from the pool does not subscribe again.
    EXPECT_EQ(Subscribers(InputType::HorizontalMove), joystickBefore);
}

}  // namespace
}  // namespace sky::test
