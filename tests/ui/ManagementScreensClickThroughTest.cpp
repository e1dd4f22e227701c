// The management screens of the shipped canvas driven by mouse clicks
// through the UI event system, as a desktop player plays them: each opens
// from its HUD button, is used, and closes by its close button.
#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "flow/AchievementInfo.h"
#include "tests/ui/MainCanvasTestSupport.h"
#include "ui/AchievementsScreen.h"
#include "ui/HeroUpgradesScreen.h"

namespace sky::test {
namespace {

class ManagementScreensClicks : public MainCanvasTest {
protected:
    void SetUp() override {
        MainCanvasTest::SetUp();
        LoadCanvas();
        hero = &AddHero();
        Step();
        hub->OnLoadingFinished();
        Step();
    }
    std::string PathOf(const GameObject& go) const {
        std::string path = go.name();
        for (const Transform* t = go.transform().parent(); t && &t->gameObject() != &hub->gameObject(); t = t->parent())
            path = t->gameObject().name() + "/" + path;
        return path;
    }

    TestPlayerController* hero = nullptr;
};

TEST_F(ManagementScreensClicks, UpgradesOpenFromTheirButtonBuyAndCloseReportingTheVisit) {
    PlayerUpgradeSettings speed;
    speed.playerUpgrade = PlayerUpgrade::MoveSpeed;
    speed.title = "Speed";
    speed.bonusPerTier = 0.1f;
    speed.baseCost = 100;
    speed.costPerTier = 50;
    game->upgradeSettings = {speed};
    game->softCurrency = 180;
    hub->ChangeUIElementStates({UIElementName::upgradesButton}, true);
    Step();

    Click("ScreenButtons/UpgradesButton");
    ASSERT_TRUE(Shown("HeroUpgrades"));
    EXPECT_TRUE(Paused());
    const auto& slots = Find("HeroUpgrades").GetComponent<HeroUpgradesScreen>()->Slots();
    ASSERT_EQ(slots.size(), 1u);
    Click(PathOf(slots[0]->buyButton->gameObject()));
    EXPECT_EQ(game->GetCurrUpgradeTier(PlayerUpgrade::MoveSpeed), 1);
    EXPECT_EQ(game->softCurrency, 80);
    ASSERT_EQ(slots.size(), 1u);
    EXPECT_EQ(slots[0]->progressText->text(), "Level 2/10");
    EXPECT_FALSE(slots[0]->buyButton->interactable()) << "150 coins needed, 80 held";
    Click(PathOf(slots[0]->buyButton->gameObject()));
    EXPECT_EQ(game->GetCurrUpgradeTier(PlayerUpgrade::MoveSpeed), 1) << "a disabled button buys nothing";

    Click("HeroUpgrades/Window/Close");
    EXPECT_FALSE(Shown("HeroUpgrades"));
    EXPECT_FALSE(Paused());
    EXPECT_EQ(quests->events["OnUpgradesScreenOpened"], 1);
}

TEST_F(ManagementScreensClicks, AnAchievementRewardIsTakenByItsButtonAndTheNextTierTakesTheRow) {
    AchievementInfo second;
    second.id = "kills_50";
    second.title = "Street Sweeper II";
    QuestTask task50;
    task50.neededAmount = 50;
    second.tasks = {task50};
    AchievementInfo first;
    first.id = "kills_10";
    first.title = "Street Sweeper I";
    QuestTask task10;
    task10.neededAmount = 10;
    first.tasks = {task10};
    first.rewardsList = {{DropType::SoftCurrency, 100}, {DropType::Wood, 4}};
    first.nextTierAchievement = Ref<AchievementInfo>(&second);
    achievements->achievements = {Ref<AchievementInfo>(&first)};
    achievements->progress = {{&first, 10}, {&second, 10}};

    Click("ScreenButtons/AchievementsButton");
    ASSERT_TRUE(Shown("Achievements"));
    EXPECT_TRUE(Paused());
    auto* screen = Find("Achievements").GetComponent<AchievementsScreen>();
    ASSERT_EQ(screen->Slots().size(), 1u);
    Click(PathOf(screen->Slots()[0].slot->rewardButton->gameObject()));
    EXPECT_EQ(game->log.Named("AddResource"),
              (std::vector<std::string>{"AddResource(SoftCurrency, 100)", "AddResource(Wood, 4)"}));
    EXPECT_TRUE(first.RewardTaken);
    ASSERT_EQ(screen->Slots().size(), 1u);
    const AchievementSlot& row = *screen->Slots()[0].slot;
    EXPECT_EQ(row.titleLabel->text(), "Street Sweeper II");
    EXPECT_EQ(row.progressLabel->text(), "10/50");
    EXPECT_FALSE(row.rewardButton->gameObject().activeSelf());

    Click("Achievements/Window/Close");
    EXPECT_FALSE(Shown("Achievements"));
    EXPECT_FALSE(Paused());
    EXPECT_EQ(quests->events["OnAchievementsScreenOpened"], 1);
}

}  // namespace
}  // namespace sky::test
