// The hero upgrades screen of the shipped canvas: slot texts, prices and
// buttons by tier and coins; which upgrades get a slot; purchases, which
// are paid before the tier rises and refused without the coins; the pause,
// the visit report and the coin label's refresh.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/ui/MainCanvasTestSupport.h"
#include "ui/HeroUpgradesScreen.h"

namespace sky::test {
namespace {

// Fills the fake game controller with upgrades, tiers, prices and coins, opens the screen, and
// compares what the slots show and which calls a purchase makes. The state is set before Open
// because the slots are built when the screen is shown. A purchase builds them again, so the tests
// fetch Slot(0) afresh after a click and do not keep the old reference. Table rows share one
// sequence of steps, while the single tests follow the tutorial hints, the pause and the quest
// report through opening, buying and closing.
PlayerUpgradeSettings Settings(PlayerUpgrade upgrade, const std::string& title, float bonus, int baseCost = 100,
                               int costPerTier = 50) {
    PlayerUpgradeSettings s;
    s.playerUpgrade = upgrade;
    s.title = title;
    s.bonusPerTier = bonus;
    s.baseCost = baseCost;
    s.costPerTier = costPerTier;
    return s;
}

class HeroUpgradesScreenTest : public MainCanvasTest {
protected:
    void SetUp() override {
        MainCanvasTest::SetUp();
        LoadCanvasAfterALevelLoad();
        screen = Find("HeroUpgrades").GetComponent<HeroUpgradesScreen>();
        ASSERT_NE(screen, nullptr);
    }
    // Activates the screen's object and runs one frame, so that work waiting for the first update
    // is done before a test reads the slots.
    void Open() {
        Find("HeroUpgrades").SetActive(true);
        Step();
    }
    void Close() {
        Find("HeroUpgrades").SetActive(false);
        Step();
    }
    // Returns the upgrades in slot order, so comparing the result with a vector checks the order
    // of the list as well as its members.
    std::vector<PlayerUpgrade> Listed() const {
        std::vector<PlayerUpgrade> out;
        for (const Ref<HeroUpgradeSlot>& s : screen->Slots()) out.push_back(s->GetPlayerUpgrade());
        return out;
    }
    // An index without a slot throws from at() instead of reading past the end. The reference is
    // good until the slots are next rebuilt.
    HeroUpgradeSlot& Slot(std::size_t i) const { return *screen->Slots().at(i); }
    static std::string Label(const Ref<Text>& t) { return t->text(); }

    HeroUpgradesScreen* screen = nullptr;
};

struct SlotCase {
    // The tier already bought. The slot describes the step after it, so tier 3 reads as level 4 of
    // 10.
    int tier;
    float bonus;
    int cost;  // -1: no price
    int coins;
    const char* description;
    const char* tierText;
    float fill;
    const char* price;
    bool buyable;
    bool coinShown;
};

class HeroUpgradeSlotTexts : public HeroUpgradesScreenTest, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(HeroUpgradeSlotTexts, FollowTheTierThePriceAndTheCoins) {
    const SlotCase& c = GetParam();
    game->upgradeSettings = {Settings(PlayerUpgrade::MoveSpeed, "Speed", c.bonus)};
    game->tiers[PlayerUpgrade::MoveSpeed] = c.tier;
    game->upgradeCosts[PlayerUpgrade::MoveSpeed] = c.cost;
    game->softCurrency = c.coins;
    Open();
    ASSERT_EQ(screen->Slots().size(), 1u);
    HeroUpgradeSlot& slot = Slot(0);
    EXPECT_EQ(Label(slot.titleLabel), "Speed");
    EXPECT_EQ(Label(slot.description), c.description);
    EXPECT_EQ(Label(slot.progressText), c.tierText);
    EXPECT_FLOAT_EQ(slot.filler->fillAmount(), c.fill);
    EXPECT_EQ(Label(slot.costLabel), c.price);
    EXPECT_EQ(slot.buyButton->interactable(), c.buyable);
    // Whether the upgrade can be bought is shown twice, by the interactable flag and by the
    // sprite, and the two must agree.
    EXPECT_EQ(slot.buyButton->GetComponent<Image>()->sprite(),
              c.buyable ? slot.activeButtonSprite : slot.inactiveButtonSprite);
    EXPECT_EQ(slot.costIcon->activeSelf(), c.coinShown);
    // The colour is checked where the label holds a number, so the "MAX" and "N/A" rows are left
    // out. White means the coins suffice; red means they fall short, as with 100 coins against a
    // price of 250.
    if (c.cost >= 0 && c.tier < 10) {
        EXPECT_EQ(slot.costLabel->color(), c.buyable ? Color(1, 1, 1, 1) : Color(1, 0, 0, 1));
    }
}

// The description goes from 1 + tier * bonus to the same sum one tier higher: tier 3 at 0.15 gives
// 1.45 and 1.6. The bar fills to (tier + 1) / 10, here 0.4. Coins equal to the price are enough,
// as the row with 550 and 550 shows. At tier 10, or with a price of -1, even 9999 coins leave the
// button off and the coin icon hidden.
INSTANTIATE_TEST_SUITE_P(
    Table, HeroUpgradeSlotTexts,
    ::testing::Values(
        SlotCase{0, 0.1f, 100, 500, "Increase Speed from 1 to 1.1", "Level 1/10", 0.1f, "100", true, true},
        SlotCase{3, 0.15f, 250, 100, "Increase Speed from 1.45 to 1.6", "Level 4/10", 0.4f, "250", false, true},
        // Float sums read as the designer wrote them, not "1.9000001".
        SlotCase{9, 0.1f, 550, 550, "Increase Speed from 1.9 to 2", "Level 10/10", 1.0f, "550", true, true},
        SlotCase{10, 0.1f, 600, 9999, "You have reached the maximum level", "MAX", 1.0f, "MAX", false, false},
        SlotCase{2, 0.15f, -1, 9999, "Increase Speed from 1.3 to 1.45", "Level 3/10", 0.3f, "N/A", false, false}));

struct SkipCase {
    const char* name;
    TutorialPhaseName phase;
    // The tier of MoveSpeed, the first entry in the settings, which decides whether the upgrade
    // tutorial still marks its slot.
    int firstTier;
    std::vector<PlayerUpgrade> listed;
    int hintAt;  // slot with the tutorial hint, -1 for none
};

class HeroUpgradeSkipRules : public HeroUpgradesScreenTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(HeroUpgradeSkipRules, ListOnlyUsableUpgradesAndMarkTheTutorialSlot) {
    const SkipCase& c = GetParam();
    game->upgradeSettings = {Settings(PlayerUpgrade::MoveSpeed, "Speed", 0.1f),
                             Settings(PlayerUpgrade::FrostMagic, "Frost magic", 1),
                             Settings(PlayerUpgrade::FireMagic, "Fire magic", 1),
                             Settings(PlayerUpgrade::MaxHP, "Max health", 0.15f)};
    // Marks the frost upgrade as having no spell, which keeps it out of the list in each row,
    // whatever the tutorial phase.
    game->upgradesWithoutSpell = {PlayerUpgrade::FrostMagic};
    game->tiers[PlayerUpgrade::MoveSpeed] = c.firstTier;
    tutorial->phase = c.phase;
    Open();
    EXPECT_EQ(Listed(), c.listed) << c.name;
    for (std::size_t i = 0; i < screen->Slots().size(); ++i)
        EXPECT_EQ(Slot(i).rewardHint->activeSelf(), static_cast<int>(i) == c.hintAt) << c.name << " slot " << i;
}

// The spell tutorial narrows the list to the fire upgrade, dropping even those that need no spell.
// The upgrade tutorial keeps the normal list and marks slot 0 while the first upgrade is at tier
// 0; one bought tier removes the mark.
INSTANTIATE_TEST_SUITE_P(
    Table, HeroUpgradeSkipRules,
    ::testing::Values(
        SkipCase{"no tutorial", TutorialPhaseName::TutorialIsOver, 0,
                 {PlayerUpgrade::MoveSpeed, PlayerUpgrade::FireMagic, PlayerUpgrade::MaxHP}, -1},
        SkipCase{"spell tutorial", TutorialPhaseName::upgradeSpellTutor, 0, {PlayerUpgrade::FireMagic}, -1},
        SkipCase{"upgrade tutorial", TutorialPhaseName::upgradePlayer, 0,
                 {PlayerUpgrade::MoveSpeed, PlayerUpgrade::FireMagic, PlayerUpgrade::MaxHP}, 0},
        SkipCase{"upgrade tutorial, first bought", TutorialPhaseName::upgradePlayer, 1,
                 {PlayerUpgrade::MoveSpeed, PlayerUpgrade::FireMagic, PlayerUpgrade::MaxHP}, -1}));

TEST_F(HeroUpgradesScreenTest, TheTutorialHintNeedsTheFirstEntryListed) {
    game->upgradeSettings = {Settings(PlayerUpgrade::FrostMagic, "Frost magic", 1),
                             Settings(PlayerUpgrade::MoveSpeed, "Speed", 0.1f)};
    game->upgradesWithoutSpell = {PlayerUpgrade::FrostMagic};
    tutorial->phase = TutorialPhaseName::upgradePlayer;
    Open();
    // MoveSpeed fills slot 0 but is second in the settings, because the frost entry before it is
    // skipped. The hint belongs to the first settings entry and does not pass to whichever upgrade
    // happens to be shown first.
    ASSERT_EQ(Listed(), std::vector<PlayerUpgrade>{PlayerUpgrade::MoveSpeed});
    EXPECT_FALSE(Slot(0).rewardHint->activeSelf());
}

struct PurchaseCase {
    const char* name;
    int tier;
    int cost;
    int coins;
    bool bought;
};

class HeroUpgradePurchases : public HeroUpgradesScreenTest, public ::testing::WithParamInterface<PurchaseCase> {};

// The click handler itself refuses: a button left live by mistake buys nothing.
TEST_P(HeroUpgradePurchases, ArePaidFirstAndRefusedWithoutCoinsPriceOrRoom) {
    const PurchaseCase& c = GetParam();
    game->upgradeSettings = {Settings(PlayerUpgrade::MaxHP, "Max health", 0.15f)};
    game->tiers[PlayerUpgrade::MaxHP] = c.tier;
    game->upgradeCosts[PlayerUpgrade::MaxHP] = c.cost;
    game->softCurrency = c.coins;
    Open();
    // Clears whatever was logged up to and including the opening, so the exact comparisons below
    // cover the click alone.
    game->log.Clear();
    Slot(0).OnBuyButtonClick();
    Step();
    if (!c.bought) {
        EXPECT_TRUE(game->log.calls.empty()) << c.name << ": " << ::testing::PrintToString(game->log.calls);
        EXPECT_EQ(game->softCurrency, c.coins) << c.name;
        EXPECT_EQ(game->GetCurrUpgradeTier(PlayerUpgrade::MaxHP), c.tier) << c.name;
        return;
    }
    // The order is part of the check: the coins are withdrawn before the tier rises, so an upgrade
    // is not granted ahead of its payment.
    EXPECT_EQ(game->log.calls, (std::vector<std::string>{"WithdrawSoftCurrency(" + std::to_string(c.cost) + ")",
                                                         "UpgradePlayer(MaxHP, -1)"}))
        << c.name;
    EXPECT_EQ(game->softCurrency, c.coins - c.cost);
    // The slots were rebuilt for the new tier and the coin label refreshed.
    ASSERT_EQ(screen->Slots().size(), 1u);
    // The purchase adds one tier and the label counts one further, hence the 2: bought at tier 2,
    // the slot then reads "Level 4/10".
    EXPECT_EQ(Label(Slot(0).progressText), "Level " + std::to_string(c.tier + 2) + "/10");
    EXPECT_EQ(TextOf("HeroUpgrades/Window/Money/Amount"), std::to_string(c.coins - c.cost));
    EXPECT_EQ(Find("HeroUpgrades/Window/List").transform().childCount(), 1) << "the old slot is gone";
}

// Each refused row fails for a single reason. 199 coins are one short of 200. A price of -1 is
// below the 500 coins, so comparing the two numbers would not refuse it. At tier 10 the coins
// cover the price of 100, and the lack of a further tier alone stops the purchase.
INSTANTIATE_TEST_SUITE_P(Table, HeroUpgradePurchases,
                         ::testing::Values(PurchaseCase{"affordable", 2, 200, 500, true},
                                           PurchaseCase{"exactly affordable", 0, 100, 100, true},
                                           PurchaseCase{"coins short", 2, 200, 199, false},
                                           PurchaseCase{"no price", 2, -1, 500, false},
                                           PurchaseCase{"at the maximum", 10, 100, 500, false}));

TEST_F(HeroUpgradesScreenTest, ATutorialPurchaseShowsTheScreensHint) {
    game->upgradeSettings = {Settings(PlayerUpgrade::MoveSpeed, "Speed", 0.1f)};
    game->softCurrency = 1000;
    tutorial->phase = TutorialPhaseName::upgradePlayer;
    Open();
    EXPECT_FALSE(Shown("HeroUpgrades/Window/Hint"));
    Slot(0).OnBuyButtonClick();
    // The screen's hint appears within the click itself, with no frame stepped in between.
    EXPECT_TRUE(Shown("HeroUpgrades/Window/Hint"));
    EXPECT_FALSE(Slot(0).rewardHint->activeSelf()) << "the new tier is not the tutorial's";
}

TEST_F(HeroUpgradesScreenTest, ShowingPausesAndHidingReportsTheVisitThenResumes) {
    game->upgradeSettings = {Settings(PlayerUpgrade::MoveSpeed, "Speed", 0.1f)};
    game->softCurrency = 500;
    Open();
    EXPECT_TRUE(Paused());
    // Opening alone reports nothing; the quests hear of the visit when the screen is hidden, once
    // for each time it closes.
    EXPECT_EQ(quests->events["OnUpgradesScreenOpened"], 0);
    EXPECT_EQ(TextOf("HeroUpgrades/Window/Money/Amount"), "500");
    Close();
    EXPECT_FALSE(Paused());
    EXPECT_EQ(quests->events["OnUpgradesScreenOpened"], 1);

    // The coin label is refreshed at the first start and after purchases only.
    game->softCurrency = 2500;
    Open();
    EXPECT_TRUE(Paused());
    EXPECT_EQ(TextOf("HeroUpgrades/Window/Money/Amount"), "500");
    EXPECT_TRUE(Slot(0).buyButton->interactable());
    Slot(0).OnBuyButtonClick();
    // The label shortens thousands, so the balance left from 2500 reads "2.4k", while 500 was
    // written in full.
    EXPECT_EQ(TextOf("HeroUpgrades/Window/Money/Amount"), "2.4k");
    Close();
    EXPECT_EQ(quests->events["OnUpgradesScreenOpened"], 2);
}

}  // namespace
}  // namespace sky::test
