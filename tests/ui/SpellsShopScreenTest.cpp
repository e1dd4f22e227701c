// The spell shop of the shipped canvas over a test hero with rigs made in
// code: offers for unowned spells of its list in rig order, a purchase that
// is paid before the spell is given and refused without the coins, a spell
// the hero got meanwhile not sold again, and affordability checked again
// whenever the shop shows.
#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/ui/MainCanvasTestSupport.h"
#include "ui/SpellsShopScreen.h"

namespace sky::test {
namespace {

using MS = MagicSchool;

// Sets up a hero and the shop's list of spells for sale, then lets each test add rigs with prices,
// set the coins and open the shop through the hub. Offers are the rigs whose school is on the list
// and not yet owned, built when the shop shows and again after a purchase attempt that changes
// ownership. The tests read them back through the shop's slots and check payment and giving in the
// game's and the hero's call logs. A slot reference should not be kept across a rebuild, so Offer
// looks the slot up anew.
class SpellsShopScreenTest : public MainCanvasTest {
protected:
    void SetUp() override {
        MainCanvasTest::SetUp();
        LoadCanvas();
        hero = &AddHero();
        Step();
        hub->OnLoadingFinished();
        Step();
        shop = Find("SpellsShop").GetComponent<SpellsShopScreen>();
        ASSERT_NE(shop, nullptr);
        // Frost stands before Water here, while the first test adds Water's rig first. That is how
        // it can tell rig order from list order.
        shop->availableSpells = {MS::Frost, MS::Water, MS::Poison, MS::Blink};
    }
    // The rig is made from the record before the pointer moves into infos_. Moving the pointer
    // leaves the record where it is, so the reference stays good.
    void Rig(MS school, int cost, bool owned = false) {
        auto info = std::make_unique<WeaponInfo>();
        info->weaponType = school;
        info->weaponName = std::string(EnumName(school));
        info->desc = "About " + info->weaponName;
        info->cost = cost;
        if (owned) hero->ownedSpells.insert(school);
        hero->AddRig(*info);
        infos_.push_back(std::move(info));
    }
    void Open() {
        hub->ShowSpellsShopScreen();
        Step();
    }
    std::vector<MS> Offers() const {
        std::vector<MS> out;
        for (const Ref<SpellShopSlot>& s : shop->Slots()) out.push_back(s->School());
        return out;
    }
    // A missing offer is recorded as a failure and the first slot is returned so the test can go
    // on; that needs at least one slot in the shop.
    SpellShopSlot& Offer(MS school) const {
        for (const Ref<SpellShopSlot>& s : shop->Slots())
            if (s->School() == school) return *s.Get();
        ADD_FAILURE() << "no offer of " << EnumName(school);
        return *shop->Slots().front().Get();
    }

    TestPlayerController* hero = nullptr;
    SpellsShopScreen* shop = nullptr;

private:
    std::vector<std::unique_ptr<WeaponInfo>> infos_;
};

// Fire and Poison drop out as owned and Electricity as not on the list. With 320 coins Frost at
// 300 can be bought, while Water at 350 is still offered but its button is off.
TEST_F(SpellsShopScreenTest, OffersTheUnownedSpellsOfItsListInRigOrderWithoutPausing) {
    Rig(MS::Fire, 0, true);
    Rig(MS::Water, 350);
    Rig(MS::Electricity, 600);  // not sold here
    Rig(MS::Poison, 350, true);
    Rig(MS::Frost, 300);
    game->softCurrency = 320;
    Open();
    EXPECT_FALSE(Paused());
    ASSERT_EQ(Offers(), (std::vector<MS>{MS::Water, MS::Frost}));
    EXPECT_EQ(Offer(MS::Frost).titleLabel->text(), "Frost");
    EXPECT_EQ(Offer(MS::Frost).descLabel->text(), "About Frost");
    EXPECT_EQ(Offer(MS::Frost).costLabel->text(), "300");
    EXPECT_TRUE(Offer(MS::Frost).buyButton->interactable());
    EXPECT_FALSE(Offer(MS::Water).buyButton->interactable());
}

struct BuyCase {
    const char* name;
    int coins;
    bool alreadyOwned;  // granted elsewhere after the offers were built
    bool paid;
};

class SpellShopPurchases : public SpellsShopScreenTest, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(SpellShopPurchases, ArePaidBeforeTheSpellIsGiven) {
    const BuyCase& c = GetParam();
    Rig(MS::Frost, 300);
    Rig(MS::Blink, 250);
    game->softCurrency = c.coins;
    Open();
    ASSERT_EQ(Offers(), (std::vector<MS>{MS::Frost, MS::Blink}));
    // The offer for Frost is already on screen, so the click itself has to notice that the hero
    // owns it now.
    if (c.alreadyOwned) hero->ownedSpells.insert(MS::Frost);
    hero->log.Clear();
    game->log.Clear();
    // Calls the handler directly, past the button that is off at 299 coins, so the handler's own
    // check of the price is tested.
    Offer(MS::Frost).OnBuyButtonClick();
    Step();
    if (c.paid) {
        EXPECT_EQ(game->log.Named("WithdrawSoftCurrency"), std::vector<std::string>{"WithdrawSoftCurrency(300)"});
        EXPECT_EQ(hero->log.Named("GiveNewArm"), std::vector<std::string>{"GiveNewArm(Frost)"});
    } else {
        EXPECT_EQ(game->log.Count("WithdrawSoftCurrency"), 0) << c.name;
        EXPECT_EQ(hero->log.Count("GiveNewArm"), 0) << c.name;
    }
    // A spell got elsewhere loses its offer just as a bought one does, but without payment.
    const bool frostGone = c.paid || c.alreadyOwned;
    EXPECT_EQ(Offers(), frostGone ? std::vector<MS>{MS::Blink} : (std::vector<MS>{MS::Frost, MS::Blink})) << c.name;
    // The remaining offers see the coins left.
    EXPECT_EQ(Offer(MS::Blink).buyButton->interactable(), game->softCurrency >= 250) << c.name;
    // Slot objects of the earlier list must be gone from the content, not just from the shop's own
    // list.
    EXPECT_EQ(Find("SpellsShop/Window/List/Viewport/Content").transform().childCount(),
              static_cast<int>(shop->Slots().size()));
}

INSTANTIATE_TEST_SUITE_P(Table, SpellShopPurchases,
                         ::testing::Values(BuyCase{"affordable", 500, false, true},
                                           BuyCase{"exactly affordable", 300, false, true},
                                           BuyCase{"coins short", 299, false, false},
                                           BuyCase{"got it meanwhile", 500, true, false}));

TEST_F(SpellsShopScreenTest, AnOfferChecksTheCoinsAgainWheneverTheShopShows) {
    Rig(MS::Frost, 300);
    game->softCurrency = 100;
    Open();
    EXPECT_FALSE(Offer(MS::Frost).buyButton->interactable());
    // The coins change while the shop is hidden, so only the check made on showing can turn the
    // button on.
    Find("SpellsShop").SetActive(false);
    game->softCurrency = 300;
    Open();
    EXPECT_TRUE(Offer(MS::Frost).buyButton->interactable());
}

}  // namespace
}  // namespace sky::test
