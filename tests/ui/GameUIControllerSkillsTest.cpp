// The skills panel on the shipped canvas: the press tests, the delayed
// cast stop, filling and moving spells on the slots with the stored text,
// and the buttons' mana tint, cooldown fill and hint.
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/ui/SkillsTestSupport.h"

namespace sky::test {
namespace {

using enum InputType;

// Drives the hub with key presses, releases and stepped time, then reads the result from the
// fakes' call logs, the buttons' widgets and the stored preference string. Each test creates a
// hero with chosen schools and calls EndLoad before acting. Where a test needs its own starting
// panel, the text goes into PlayerPrefs before that, because loading is what turns stored slots
// into buttons. The stored text is compared character for character, so the order of slots and
// flags matters as much as their values. The constant here is what a first run leaves behind, with
// 10 for fire and 0 for an empty slot.
constexpr const char* kStartText =
    R"({"spellsOnPanel":{"Ability1":10,"Ability2":0,"Ability3":0,"Ability4":0,"Ability5":0,"Ability6":0,"Ability7":0},)"
    R"("spellsInventoryUnlocked":false,"upgradesUnlocked":false,"theWayUnlocked":false,"buffsHolderUnlocked":false})";

// Wraps slot entries in the full stored form with the four unlock flags false. The entries are
// pasted in as they stand, so the caller supplies the quotes, the commas and the order. In these
// tests 10 stands for Fire and 20 for Frost.
std::string Text(const std::string& slots) {
    return R"({"spellsOnPanel":{)" + slots +
           R"(},"spellsInventoryUnlocked":false,"upgradesUnlocked":false,"theWayUnlocked":false,"buffsHolderUnlocked":false})";
}

// --- Press and release ------------------------------------------------------------

struct Refusal {
    const char* name;
    // Runs after EndLoad, when the slots are already filled, so a refusal comes from the state at
    // the time of the press and not from a panel that loaded differently.
    std::function<void(SkillsTest&, TestPlayerController&, FakeTutorialManager&)> arrange;
};

class SkillPressRefusals : public SkillsTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(SkillPressRefusals, EachTestEndsThePressWithNoEffect) {
    // Two slots hold spells and the third has an entry of 0, so one pass of the loop below tries
    // filled and empty slots under the same condition.
    PlayerPrefs::SetString("UIPanelsState", Text(R"("Ability1":10,"Ability2":20,"Ability3":0)"));
    TestPlayerController& h = HeroWith({MagicSchool::Fire, MagicSchool::Frost});
    EndLoad();
    GetParam().arrange(*this, h, *tutorial);
    for (InputType slot : {Ability1, Ability2, Ability3}) {
        Press(slot);
        Release(slot);
    }
    // A frame passes before the logs are read, so an effect put off to the next update would be
    // counted too.
    Step();
    // The four checks cover separate effects of a press: the arm, the cast, the recorded school
    // and the selected button. A refusal that came too late would leave one of them behind.
    EXPECT_EQ(h.log.Count("EquipArm"), 0) << GetParam().name;
    EXPECT_EQ(h.log.Count("StartMagicCasting"), 0) << GetParam().name;
    EXPECT_EQ(game->log.Count("SetCurrentMagic"), 0) << GetParam().name;
    EXPECT_FALSE(hub->SelectedSkillButton()) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Hub, SkillPressRefusals,
    ::testing::Values(
        Refusal{"the slot holds no spell (Ability3) and the others are refused by",
                [](SkillsTest&, TestPlayerController& h, FakeTutorialManager&) { h.enoughMana = false; }},
        Refusal{"the hero has no rig of the spell",
                [](SkillsTest&, TestPlayerController& h, FakeTutorialManager&) { h.weaponInfos.clear(); }},
        Refusal{"the controls tutorial runs",
                [](SkillsTest&, TestPlayerController&, FakeTutorialManager& t) { t.controlTutorial = true; }},
        Refusal{"the tutorial mask refuses the button's point",
                [](SkillsTest&, TestPlayerController&, FakeTutorialManager& t) {
                    // The mask is up but admits just a 10 by 10 square at the origin, and the
                    // buttons' points lie outside it.
                    t.maskUp = true;
                    t.masks = {Rect(0, 0, 10, 10)};
                }},
        Refusal{"no mana for the spell equipped now",
                [](SkillsTest&, TestPlayerController& h, FakeTutorialManager&) { h.enoughMana = false; }},
        Refusal{"the spell cools down",
                [](SkillsTest&, TestPlayerController& h, FakeTutorialManager&) {
                    // Both filled slots need time left here, or the other one would cast and break
                    // the zero counts. A remaining 0.1 s refuses the press just as 3 s does.
                    h.cooldowns = {{MagicSchool::Fire, 0.1f}, {MagicSchool::Frost, 3.0f}};
                }}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(SkillsTest, AnAdmittedPressEquipsRecordsAndCastsTheSlotsSpell) {
    PlayerPrefs::SetString("UIPanelsState", Text(R"("Ability1":10,"Ability2":20)"));
    TestPlayerController& h = HeroWith({MagicSchool::Fire, MagicSchool::Frost});
    EndLoad();
    tutorial->maskUp = true;  // the mask admits the button's own point
    // The admitted square reaches five units to each side of the button's centre. The mask is up
    // as in the refusal case, so what differs is whether the button's point falls inside the
    // rectangle.
    const Vector2 at = Centre("Controls/SkillButton2");
    tutorial->masks = {Rect(at.x - 5, at.y - 5, 10, 10)};
    Press(Ability2);
    // The comparison fixes the order as well as the calls: the arm changes to Frost first, and
    // then the cast starts.
    EXPECT_EQ(Casting(), (std::vector<std::string>{"EquipArm(Frost)", "StartMagicCasting()"}));
    EXPECT_EQ(game->log.Named("SetCurrentMagic"), std::vector<std::string>{"SetCurrentMagic(Frost)"});
    EXPECT_EQ(hub->SelectedSkillButton().Get(), &Button(Ability2));
    EXPECT_EQ(h.GetCurrentMagic(), MagicSchool::Frost);
}

TEST_F(SkillsTest, TheManaTestIsForTheSpellEquippedNowNotThePressedOne) {
    PlayerPrefs::SetString("UIPanelsState", Text(R"("Ability1":10,"Ability2":20)"));
    TestPlayerController& h = HeroWith({MagicSchool::Fire, MagicSchool::Frost});
    h.lowManaSpells = {MagicSchool::Frost};
    EndLoad();
    // Equipping Fire by hand gives the mana test a known starting spell, whatever the load
    // equipped. The log is cleared afterwards so that the count covers the press alone.
    h.EquipArm(MagicSchool::Fire);
    h.log.Clear();
    Press(Ability2);  // frost is short of mana, but fire is equipped
    EXPECT_EQ(h.log.Count("StartMagicCasting"), 1);
    Release(Ability2);
    // One second outlasts the half-second stop delay, so the first cast has ended before the next
    // press. Frost stays equipped, and its lack of mana now refuses the slot that holds Fire.
    StepSeconds(1.0f);
    h.log.Clear();
    Press(Ability1);  // fire would be affordable, but frost is equipped now
    EXPECT_EQ(h.log.Count("StartMagicCasting"), 0);
}

TEST_F(SkillsTest, EachReleaseStopsTheCastHalfASecondLaterUnlessAPressComesFirst) {
    PlayerPrefs::SetString("UIPanelsState", Text(R"("Ability1":10)"));
    TestPlayerController& h = HeroWith({MagicSchool::Fire});
    EndLoad();
    Press(Ability1);
    Release(Ability1);  // a tap within one frame
    // The two waits bracket the delay: no stop yet at 0.45 s after the release, and exactly one at
    // 0.55 s.
    StepSeconds(0.45f);
    EXPECT_EQ(h.log.Count("StopMagicCasting"), 0);
    StepSeconds(0.1f);
    EXPECT_EQ(h.log.Count("StopMagicCasting"), 1);
    EXPECT_FALSE(hub->SelectedSkillButton());

    // A press 0.2 s after the release cancels that release's stop.
    h.log.Clear();
    // The stop of this release would fall due 0.3 s into the one-second wait that follows the
    // second press. A count of zero after that wait therefore means it was cancelled, not merely
    // late.
    Press(Ability1);
    Release(Ability1);
    StepSeconds(0.2f);
    Press(Ability1);
    StepSeconds(1.0f);
    EXPECT_EQ(h.log.Count("StopMagicCasting"), 0) << "held";
    EXPECT_TRUE(hub->SelectedSkillButton());

    // A refused press leaves the pending stop in place.
    Release(Ability1);
    // The waits add up to 0.6 s after the release, past the half second, so the stop must have run
    // once. If a refused press cancelled it, the hero would go on casting with nothing to end the
    // cast.
    StepSeconds(0.2f);
    h.cooldowns[MagicSchool::Fire] = 1.0f;
    Press(Ability1);
    StepSeconds(0.4f);
    EXPECT_EQ(h.log.Count("StopMagicCasting"), 1);
}

TEST_F(SkillsTest, TheHerosOwnEndOfCastingForgetsTheButton) {
    PlayerPrefs::SetString("UIPanelsState", Text(R"("Ability1":10)"));
    HeroWith({MagicSchool::Fire});
    EndLoad();
    Press(Ability1);
    ASSERT_TRUE(hub->SelectedSkillButton());
    // No release comes before this call, so the selection is cleared by the call itself and not by
    // the delayed stop.
    hub->OnSpellCastingEnd();
    EXPECT_FALSE(hub->SelectedSkillButton());
}

// --- The panel and its stored text -------------------------------------------------------

struct PanelCase {
    const char* name;
    const char* stored;  // nullptr: nothing stored
    std::vector<MagicSchool> owned;
    std::function<void(GameUIController&)> act;  // after the first load
    std::string text;                            // stored afterwards; empty: not stored
    // Slots whose button must be visible, with the school each one holds. A slot left out of the
    // list must have its button hidden.
    std::vector<std::pair<InputType, MagicSchool>> shown;
};

class SkillsPanelCases : public SkillsTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(SkillsPanelCases, SlotsButtonsAndTheStoredText) {
    const PanelCase& c = GetParam();
    if (c.stored) PlayerPrefs::SetString("UIPanelsState", c.stored);
    HeroWith(c.owned);
    EndLoad();
    if (c.act) c.act(*hub);
    if (c.text.empty()) {
        // Without an expected text the preference must be just what it was before the load, or
        // empty if nothing had been stored.
        EXPECT_EQ(StoredPanel(), c.stored ? c.stored : "") << c.name;
    } else {
        EXPECT_EQ(StoredPanel(), c.text) << c.name;
    }
    // The loop goes over the hub's own slots rather than the expected list, so a button that
    // appears on a slot the case does not name fails the test too.
    for (InputType slot : hub->GetAbilityInputs()) {
        auto it = std::find_if(c.shown.begin(), c.shown.end(), [slot](const auto& s) { return s.first == slot; });
        const bool expected = it != c.shown.end();
        EXPECT_EQ(ButtonShown(slot), expected) << c.name << ": " << EnumToString(slot);
        if (expected) {
            EXPECT_EQ(Button(slot).MagicSchool(), it->second) << c.name;
        }
    }
}

using S = MagicSchool;

// Several stored texts leave out the unlock flags while the expected ones have them, so a match
// also shows that the panel was written again; the dontSave case relies on this. An entry of 0
// still counts as an entry: with Ability1 at 10 and Ability3 at 0, the new spell goes to Ability2.
// Its entry is then appended after Ability3, because the text keeps insertion order and not slot
// order.
INSTANTIATE_TEST_SUITE_P(
    Hub, SkillsPanelCases,
    ::testing::Values(
        PanelCase{"a first run stores the start text with fire on the first slot", nullptr, {S::Fire},
                  nullptr, kStartText, {{Ability1, S::Fire}}},
        PanelCase{"an empty panel fills from the owned rigs in rig order, unstored, past seven left off",
                  R"({"spellsOnPanel":{}})",
                  {S::Frost, S::Fire, S::Poison, S::Electricity, S::Telekinesis, S::Stealth, S::Blink, S::Water},
                  nullptr, "",
                  {{Ability1, S::Frost}, {Ability2, S::Fire}, {Ability3, S::Poison}, {Ability4, S::Electricity},
                   {Ability5, S::Telekinesis}, {Ability6, S::Stealth}, {Ability7, S::Blink}}},
        PanelCase{"the fill is written with the next change", R"({"spellsOnPanel":{}})", {S::Frost, S::Fire},
                  [](GameUIController& hub) { hub.ChangeUIElementStates({UIElementName::buffs}, true); },
                  R"({"spellsOnPanel":{"Ability1":20,"Ability2":10},"spellsInventoryUnlocked":false,)"
                  R"("upgradesUnlocked":false,"theWayUnlocked":false,"buffsHolderUnlocked":true})",
                  {{Ability1, S::Frost}, {Ability2, S::Fire}}},
        PanelCase{"a moved spell leaves its old slot empty and hidden", nullptr, {S::Fire, S::Frost},
                  [](GameUIController& hub) {
                      // Fire starts on Ability1 and is replaced by Frost, which then moves to
                      // Ability3. Ability1 goes to 0 and does not fall back to Fire, so Fire ends
                      // up on no slot.
                      hub.EquipSkillInSlot(Ability1, S::Frost, true, false);
                      hub.EquipSkillInSlot(Ability3, S::Frost, false, false);
                  },
                  Text(R"("Ability1":0,"Ability2":0,"Ability3":20,"Ability4":0,"Ability5":0,"Ability6":0,"Ability7":0)"),
                  {{Ability3, S::Frost}}},
        PanelCase{"None only hides the button", nullptr, {S::Fire},
                  [](GameUIController& hub) { hub.EquipSkillInSlot(Ability1, S::None, false, false); }, kStartText, {}},
        PanelCase{"dontSave keeps the slot's entry but still stores", R"({"spellsOnPanel":{"Ability1":10}})",
                  {S::Fire, S::Frost}, [](GameUIController& hub) { hub.EquipSkillInSlot(Ability2, S::Frost, true, true); },
                  Text(R"("Ability1":10)"), {{Ability1, S::Fire}, {Ability2, S::Frost}}},
        PanelCase{"a new spell goes to the first slot without an entry, appended at the end",
                  R"({"spellsOnPanel":{"Ability1":10,"Ability3":0}})", {S::Fire, S::Frost},
                  [](GameUIController& hub) { hub.TryAddSkillOnPanel(S::Frost); },
                  Text(R"("Ability1":10,"Ability3":0,"Ability2":20)"), {{Ability1, S::Fire}, {Ability2, S::Frost}}},
        PanelCase{"a spell already on the panel is not added again", R"({"spellsOnPanel":{"Ability2":10}})",
                  {S::Fire}, [](GameUIController& hub) { hub.TryAddSkillOnPanel(S::Fire); },
                  Text(R"("Ability2":10)"), {{Ability2, S::Fire}}},
        PanelCase{"a stored school without a rig keeps its entry, its button hidden",
                  R"({"spellsOnPanel":{"Ability1":150,"Ability2":10}})", {S::Fire},
                  [](GameUIController& hub) { hub.EquipSkillInSlot(Ability3, S::Poison, true, false); },
                  Text(R"("Ability1":150,"Ability2":10)"), {{Ability2, S::Fire}}},
        PanelCase{"a stored slot outside the seven is ignored", R"({"spellsOnPanel":{"Jump":20,"Ability2":10}})",
                  {S::Fire, S::Frost}, nullptr, Text(R"("Ability2":10)"), {{Ability2, S::Fire}}},
        PanelCase{"a reset starts a fresh list", R"({"spellsOnPanel":{"Ability4":20,"Ability1":10}})",
                  {S::Fire, S::Frost},
                  [](GameUIController& hub) {
                      // The reset has to come before InitSkills, which then finds no old entries
                      // and builds the first-run panel. Frost is not put back on Ability4 although
                      // the hero owns it.
                      hub.ResetSkillsPanelState();
                      hub.InitSkills();
                  },
                  kStartText, {{Ability1, S::Fire}}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(SkillsTest, PanelQueriesAnswerFromTheSlots) {
    HeroWith({MagicSchool::Fire});
    EndLoad();
    EXPECT_EQ(hub->GetPanelSpellsCount(), 7);
    InputType slot = None;
    EXPECT_TRUE(hub->IsSpellOnPanel(MagicSchool::Fire, slot));
    EXPECT_EQ(slot, Ability1);
    // The slot argument is written even when the search fails, so a caller must go by the returned
    // bool. Here it changes from Ability1 to Ability7, a slot that does not hold Frost.
    EXPECT_FALSE(hub->IsSpellOnPanel(MagicSchool::Frost, slot));
    EXPECT_EQ(slot, Ability7) << "the last slot examined";
    EXPECT_EQ(hub->GetSpellInSlot(Ability1), MagicSchool::Fire);
    EXPECT_EQ(hub->GetSpellInSlot(Ability5), MagicSchool::None);
    EXPECT_EQ(hub->GetSkillButton(MagicSchool::Fire).Get(), &Button(Ability1));
    EXPECT_FALSE(hub->GetSkillButton(MagicSchool::Frost));
    // One filled slot gives one report to the quests; the empty slots and the queries above add
    // none.
    EXPECT_EQ(quests->log.Named("OnToolEquipped"), std::vector<std::string>{"OnToolEquipped(Fire)"});
}

// --- The buttons' look ---------------------------------------------------------------------

TEST_F(SkillsTest, IconDimsWithoutManaAndTheOverlayFillsWithTheRemainingCooldown) {
    PlayerPrefs::SetString("UIPanelsState", Text(R"("Ability1":10,"Ability2":20)"));
    TestPlayerController& h = HeroWith({MagicSchool::Fire, MagicSchool::Frost});
    // The overlay shows the remaining time as a share of the cooldown's length, so a length of 0
    // needs its own answer. Frost has 1 s left below and must still show an empty overlay.
    h.weaponInfos[MagicSchool::Frost]->coolingTime = 0.0f;
    game->magicLevels[MagicSchool::Fire] = 3;
    EndLoad();
    SkillButton& fire = Button(Ability1);
    auto icon = [](SkillButton& b) { return b.skillIcon->color(); };
    EXPECT_EQ(icon(fire), Color(1, 1, 1, 1));
    EXPECT_EQ(fire.lvlLabel->text(), "Lv. 3");

    h.enoughMana = false;
    h.cooldowns = {{MagicSchool::Fire, 0.5f}, {MagicSchool::Frost, 1.0f}};
    Step();
    EXPECT_EQ(icon(fire), Color(0.5f, 0.5f, 0.5f, 1));
    // With 0.5 s left, a fill of a quarter corresponds to a cooldown length of 2 s.
    EXPECT_FLOAT_EQ(fire.cdBar->fillAmount(), 0.25f);
    EXPECT_EQ(Button(Ability2).cdBar->fillAmount(), 0.0f) << "a cooldown length of 0 shows none";

    // A hero that does not own the school: the look stays.
    h.ownedSpells.erase(MagicSchool::Fire);
    // Mana and cooldown both change to values that would brighten the icon and empty the overlay.
    // The unchanged look after three frames thus shows that the update was skipped, not that it
    // had nothing to do.
    h.enoughMana = true;
    h.cooldowns.clear();
    Step(3);
    EXPECT_EQ(icon(fire), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_FLOAT_EQ(fire.cdBar->fillAmount(), 0.25f);
    game->magicLevels[MagicSchool::Fire] = 4;
    // The level label is refreshed on this call, and it takes the new level even though the hero
    // no longer owns the school.
    hub->RefreshSkillsPanel();
    EXPECT_EQ(fire.lvlLabel->text(), "Lv. 4");
}

TEST_F(SkillsTest, AButtonWithoutAnOwningHeroTakesTheActiveHeroThatOwnsItsSchool) {
    PlayerPrefs::SetString("UIPanelsState", Text(R"("Ability1":10)"));
    TestPlayerController& first = HeroWith({MagicSchool::Fire});
    EndLoad();
    first.ownedSpells.clear();  // its level's hero is gone; the next one owns fire
    first.gameObject().SetActive(false);
    TestPlayerController& second = AddHero();
    second.ownedSpells = {MagicSchool::Fire};
    // The second hero's lack of mana makes the switch visible: a grey icon shows that the button
    // now reads this hero.
    second.enoughMana = false;
    Step(2);
    EXPECT_EQ(Button(Ability1).skillIcon->color(), Color(0.5f, 0.5f, 0.5f, 1));
}

TEST_F(SkillsTest, TheHintShowsOnlyOnActiveButtonsOfTheSchool) {
    PlayerPrefs::SetString("UIPanelsState", Text(R"("Ability1":10,"Ability2":20)"));
    HeroWith({MagicSchool::Fire, MagicSchool::Frost});
    EndLoad();
    hub->ShowSkillButtonHint(MagicSchool::Fire, true);
    EXPECT_TRUE(Button(Ability1).hint->activeSelf());
    EXPECT_FALSE(Button(Ability2).hint->activeSelf());
    hub->ShowSkillButtonHint(MagicSchool::Frost, true);
    EXPECT_FALSE(Button(Ability1).hint->activeSelf()) << "another school's hint goes";
    EXPECT_TRUE(Button(Ability2).hint->activeSelf());
    // The hint is still on when the button goes off. Unless activation resets it, it would come
    // back together with the button.
    Button(Ability2).gameObject().SetActive(false);
    Button(Ability2).gameObject().SetActive(true);
    EXPECT_FALSE(Button(Ability2).hint->activeSelf()) << "hidden whenever the button becomes active";
    Button(Ability2).gameObject().SetActive(false);
    hub->ShowSkillButtonHint(MagicSchool::Frost, true);
    EXPECT_FALSE(Button(Ability2).hint->activeSelf()) << "an inactive button shows none";
}

}  // namespace
}  // namespace sky::test
