// HUD widgets the hub drives: health and mana, the no-mana message, the hit
// flash, the label pop, counters, the inventory indicator, combat-text
// visibility and the floating texts themselves.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/anim/PlayableDirector.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "tests/ui/HubTestSupport.h"
#include "ui/CurrencyUIElement.h"
#include "ui/DamageEffectCanvas.h"
#include "ui/FloatingText.h"
#include "ui/HealthPanel.h"
#include "ui/LabelScaler.h"

namespace sky::test {
namespace {

// Drives the HUD through calls on the hub and reads the outcome back from the scene: fill amounts,
// label texts, colours and which objects are shown. Each test loads the hub first, then makes its
// calls, and steps the world where a timer or an animation has to run. The expected times build on
// a frame of 0.05 s. Value tables cover the health bar, the inventory indicator and the
// combat-text view check; the other tests follow one widget through a sequence of calls.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class HudWidgets : public HubTest {
protected:
    float Fill(const std::string& path) { return Find(path).GetComponent<Image>()->fillAmount(); }
    // Live (handed-out) copies of a pooled template.
    std::vector<FloatingText*> Texts(const std::string& name) {
        // Filters by object name because combat, status and hero texts share the FloatingText
        // component. A copy that has gone back to the pool is not counted, so an empty result
        // means that the text is over.
        std::vector<FloatingText*> out;
        for (FloatingText* t : world->FindObjectsOfType<FloatingText>())
            if (t->gameObject().name() == name) out.push_back(t);
        return out;
    }
};

struct HealthCase {
    float current, maximum;
    float fill;
    const char* label;
};

class HealthBar : public HudWidgets, public ::testing::WithParamInterface<HealthCase> {};

TEST_P(HealthBar, FillAndNumberNeverShowANotANumber) {
    const HealthCase c = GetParam();
    Load();
    hub->SetHealthValue(c.current, c.maximum);
    EXPECT_FLOAT_EQ(Fill("HealthPanel/Health"), c.fill);
    EXPECT_EQ(TextOf("HealthPanel/Hp"), c.label);
}

// The fill is current over maximum and the label is current rounded: 37.5 of 100 gives 0.375 and
// "38". A maximum that is 0, negative or not a number empties the bar but keeps the number. A
// current that is not a number or infinite shows as 0, and -0.3 has to read "0", without a minus
// sign.
INSTANTIATE_TEST_SUITE_P(Hub, HealthBar,
                         ::testing::Values(HealthCase{37.5f, 100.0f, 0.375f, "38"}, HealthCase{50, 100, 0.5f, "50"},
                                           HealthCase{100, 100, 1.0f, "100"}, HealthCase{10, 0, 0.0f, "10"},
                                           HealthCase{10, -5, 0.0f, "10"}, HealthCase{kNaN, 100, 0.0f, "0"},
                                           HealthCase{kInf, 100, 0.0f, "0"}, HealthCase{50, kNaN, 0.0f, "50"},
                                           HealthCase{-0.3f, 100, 0.0f, "0"}));

TEST_F(HudWidgets, TheNoManaMessageStaysWhileManaIsEmptyAndHidesHalfASecondAfter) {
    Load();
    // The message is a child of this panel, so the panel is made active before the message's
    // visibility is checked.
    Find("HealthPanel").SetActive(true);
    // 0.01 is enough to keep the message away: it is tied to empty mana, not to low mana.
    hub->SetManaValue(0.01f);
    EXPECT_FALSE(Shown("HealthPanel/NoMana"));
    hub->SetManaValue(0.0f);
    EXPECT_TRUE(Shown("HealthPanel/NoMana"));
    EXPECT_FLOAT_EQ(Fill("HealthPanel/Mana"), 0.0f);
    for (int i = 0; i < 9; ++i) {  // 0.45 s of mana above 0
        hub->SetManaValue(0.2f);
        Step();
    }
    EXPECT_TRUE(Shown("HealthPanel/NoMana"));
    hub->SetManaValue(0.2f);
    // Two more frames make 0.55 s since mana came back, past the half second. The repeated calls
    // with mana above 0 must not restart the countdown, or only 0.1 s would have passed since the
    // last one and the message would still show.
    Step(2);
    EXPECT_FALSE(Shown("HealthPanel/NoMana"));
    hub->SetManaValue(kNaN);  // counts as empty
    EXPECT_TRUE(Shown("HealthPanel/NoMana"));
    EXPECT_FLOAT_EQ(Fill("HealthPanel/Mana"), 0.0f);
}

TEST_F(HudWidgets, AFlashDuringAFlashLastsAFullFlashFromTheSecondCall) {
    Load();
    hub->ShowHitEffect();
    EXPECT_TRUE(Shown("Flash"));
    StepSeconds(0.1f);
    EXPECT_TRUE(Shown("Flash/Pulse"));
    StepSeconds(0.5f);
    EXPECT_FALSE(Shown("Flash/Pulse"));  // the timeline's pulse is over
    hub->ShowHitEffect();                // restarts the timeline
    StepSeconds(0.1f);
    EXPECT_TRUE(Shown("Flash/Pulse"));
    // This point is 1.55 s after the first flash. A hide timer left running from that call would
    // have gone off by now, since a flash ends between 0.95 s and 1.1 s after its call.
    StepSeconds(0.85f);  // 0.95 s after the second flash
    EXPECT_TRUE(Shown("Flash"));
    StepSeconds(0.15f);
    EXPECT_FALSE(Shown("Flash"));
}

TEST_F(HudWidgets, ThePopGrowsAlongAQuarterSineSnapsBackAndRestartsFromRest) {
    Load();
    LabelScaler& pop = *Find("Gems/Label").GetComponent<LabelScaler>();
    pop.m_animTime = 0.2f;  // four frames
    pop.SetLabelText("12");
    EXPECT_EQ(TextOf("Gems/Label"), "12");
    Step();
    const float s1 = pop.transform().localScale().x;
    // One frame of 0.05 s is a quarter of the 0.2 s animation, so the scale is 1 + sin(0.25 * pi /
    // 2) * 0.1, about 1.038.
    EXPECT_NEAR(s1, 1.0f + std::sin(0.25f * 1.5707964f) * 0.1f, 1e-5f);
    Step();
    EXPECT_GT(pop.transform().localScale().x, s1);
    // Without the restart the next frame would be the third step, at about 1.092, and the
    // comparison with s1 would fail.
    pop.RunAnim();  // restarts: the next frame is the first step again
    Step();
    EXPECT_NEAR(pop.transform().localScale().x, s1, 1e-5f);
    // With the frame already stepped since the restart this makes five, one more than the
    // animation lasts, so the scale has to be exactly at rest and not just near it.
    Step(4);
    EXPECT_FLOAT_EQ(pop.transform().localScale().x, 1.0f);
    EXPECT_FALSE(pop.isRunning());
}

TEST_F(HudWidgets, CoinsShowOnlyWhileAboveZeroAndGemsAlways) {
    Load();
    EXPECT_FALSE(Shown("Coins/Label"));  // filled when the hub first became active: 0 coins
    EXPECT_FALSE(Shown("Coins/Icon"));
    EXPECT_TRUE(Shown("Gems/Label"));
    // The hub takes the amount from the game when it is told of a change, so the field is set
    // before the call.
    game->softCurrency = 1;
    hub->OnSoftCurrencyAmountChanged();
    EXPECT_TRUE(Shown("Coins/Label"));
    EXPECT_TRUE(Shown("Coins/Icon"));
    game->softCurrency = 1234;
    // Gems at 0 stay on screen with the text "0", while coins at 0 hide both their label and their
    // icon.
    game->hardCurrency = 0;
    hub->OnSoftCurrencyAmountChanged();
    hub->OnHardCurrencyAmountChanged();
    EXPECT_EQ(TextOf("Coins/Label"), "1.2k");
    EXPECT_EQ(TextOf("Gems/Label"), "0");
    EXPECT_TRUE(Shown("Gems/Icon"));
    game->softCurrency = 0;
    hub->OnSoftCurrencyAmountChanged();
    EXPECT_FALSE(Shown("Coins/Label"));
}

struct InventoryCase {
    int freeSlots, size;
    float fill;
    const char* label;
    bool red;
};

class InventoryIndicator : public HudWidgets, public ::testing::WithParamInterface<InventoryCase> {};

TEST_P(InventoryIndicator, FillLabelAndColour) {
    const InventoryCase c = GetParam();
    Load();
    hub->SetInventoryFillInfo(c.freeSlots, c.size);
    EXPECT_FLOAT_EQ(Fill("InventoryIndicator/Fill"), c.fill);
    EXPECT_EQ(TextOf("InventoryIndicator/Slots"), c.label);
    const Color color = Find("InventoryIndicator/Slots").GetComponent<Text>()->color();
    // Green alone tells the two colours apart: it is 0 in the red label and 1 in the normal one.
    EXPECT_EQ(color.g, c.red ? 0.0f : 1.0f);
}

// The indicator counts used slots, size minus free: 5 free of 20 gives "15/20" and a fill of 0.75.
// The label turns red when no slot is free. A size of 0 counts as full, so the fill is 1 and not
// the result of 0 divided by 0.
INSTANTIATE_TEST_SUITE_P(Hub, InventoryIndicator,
                         ::testing::Values(InventoryCase{0, 20, 1.0f, "20/20", true},
                                           InventoryCase{5, 20, 0.75f, "15/20", false},
                                           InventoryCase{0, 0, 1.0f, "0/0", true}));

TEST_F(HudWidgets, CountersAndLabels) {
    Load();
    hub->SetEnemiesCount(3);
    EXPECT_EQ(TextOf("Enemies"), "Enemies left: 3");
    hub->SetInventoryVisibility(false);
    EXPECT_FALSE(Shown("InventoryIndicator"));
    hub->SetInventoryVisibility(true);
    EXPECT_TRUE(Shown("InventoryIndicator"));
    // An empty text must not bring up an empty label.
    hub->ShowAdsAnnouncement("");
    EXPECT_FALSE(Shown("AdsLabel"));
    hub->ShowAdsAnnouncement("Watch an ad for a bonus");
    EXPECT_TRUE(Shown("AdsLabel"));
    EXPECT_EQ(TextOf("AdsLabel"), "Watch an ad for a bonus");
    hub->HideAdsAnnouncement();
    EXPECT_FALSE(Shown("AdsLabel"));
    // Hiding also clears the text, so an old announcement cannot reappear with the label.
    EXPECT_EQ(TextOf("AdsLabel"), "");
    hub->ShowExtractionView(true);
    EXPECT_TRUE(Shown("Extraction"));
    hub->ShowExtractionView(false);
    EXPECT_FALSE(Shown("Extraction"));
}

struct CombatTextCase {
    const char* where;
    Vector3 point;  // the camera stands at (0, 1, -10) looking along +z
    bool shown;
};

class CombatTextVisibility : public HudWidgets, public ::testing::WithParamInterface<CombatTextCase> {};

TEST_P(CombatTextVisibility, OnlyInViewSidewaysAndInFrontOfTheCamera) {
    const CombatTextCase c = GetParam();
    Load();
    hub->ShowCombatText("-5", c.point, Color(1, 1, 1, 1));
    hub->ShowStatusText("IMMUNE TO FIRE", c.point, Color(1, 0, 0, 1));
    EXPECT_EQ(Texts("CombatText").size(), c.shown ? 1u : 0u) << c.where;
    // Status texts skip the view check but still refuse a point that is not finite. Testing x is
    // enough here because no case has a bad y or z.
    EXPECT_EQ(Texts("StatusText").size(), std::isfinite(c.point.x) ? 1u : 0u) << c.where;  // status texts always
}

// The points 60 units up and down are far outside the picture and still get a text, because height
// is not part of the check. The camera is at z = -10, so z = -20 lies 10 units behind it.
INSTANTIATE_TEST_SUITE_P(Hub, CombatTextVisibility,
                         ::testing::Values(CombatTextCase{"centre", {0, 1, 0}, true},
                                           CombatTextCase{"behind", {0, 1, -20}, false},
                                           CombatTextCase{"left", {-50, 1, 0}, false},
                                           CombatTextCase{"right", {50, 1, 0}, false},
                                           CombatTextCase{"above", {0, 60, 0}, true},
                                           CombatTextCase{"below", {0, -60, 0}, true},
                                           CombatTextCase{"not a number", {kNaN, 1, 0}, false}));

TEST_F(HudWidgets, ACombatTextSitsAtTheScreenPointWithItsTextAndColour) {
    Load();
    const Vector3 world(2, 3, 5);
    hub->ShowCombatText("-12", world, Color(1, 1, 1, 1));
    ASSERT_EQ(Texts("CombatText").size(), 1u);
    FloatingText& t = *Texts("CombatText").front();
    const Vector3 screen = Camera::main()->WorldToScreenPoint(world);
    // The text is placed in screen pixels, so the world point goes through the same camera first.
    // No frame is stepped after the call, which means the text has not started to float away yet.
    EXPECT_NEAR(t.transform().position().x, screen.x, 1e-3f);
    EXPECT_NEAR(t.transform().position().y, screen.y, 1e-3f);
    EXPECT_EQ(t.transform().parent(), &Find("Texts").transform());
    EXPECT_EQ(t.GetComponent<Text>()->text(), "-12");
    EXPECT_TRUE(t.GetComponent<LabelScaler>()->isRunning());
}

TEST_F(HudWidgets, AFloatingTextIsOpaqueForHalfItsLifeFadesAndGoesBackToItsFirstPlace) {
    Load();
    Find("HealthPanel").SetActive(true);
    hub->ShowPlayerCombatText("-7", Color(1, 0, 0, 1));
    ASSERT_EQ(Texts("HeroCombatText").size(), 1u);
    FloatingText& t = *Texts("HeroCombatText").front();
    const Vector3 start = t.transform().localPosition();
    const Text& label = *t.GetComponent<Text>();
    EXPECT_EQ(label.text(), "-7");
    StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(label.color().a, 1.0f);
    EXPECT_NEAR(t.transform().localPosition().y - start.y, t.m_floatingSpeed * 0.4f, 1e-3f);  // canvas units
    StepSeconds(0.35f);  // 0.25 s of life left of 1 s
    // 0.75 s have passed. The fade runs over the second half of the 1 s life, so 0.25 s left out
    // of 0.5 s gives an alpha of 0.5.
    EXPECT_NEAR(label.color().a, 0.5f, 1e-4f);
    StepSeconds(0.3f);
    EXPECT_TRUE(Texts("HeroCombatText").empty());
    EXPECT_TRUE(PoolSystem::Instance()->IsParked(t));
    // The label can still be read because the pool parks the object instead of destroying it. Its
    // alpha has to be back at 1, or the next text from this copy would start out faded.
    EXPECT_FLOAT_EQ(label.color().a, 1.0f);
}

}  // namespace
}  // namespace sky::test
