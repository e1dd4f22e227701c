// The spell inventory of the shipped canvas over a test hero with rigs made
// in code and a recording hub with a skills panel: the list's order by the
// star-reward track, owned before unowned; the stat rows of a selection;
// equipping and swapping through the snapshot taken at opening; what is
// selected without a fire entry; the pause while open.
#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hero/DamageParticle.h"
#include "tests/support/FakeGameUIController.h"
#include "tests/ui/MainCanvasTestSupport.h"
#include "ui/SpellsInventoryScreen.h"
#include "ui/TheWayScreen.h"

namespace sky::test {
namespace {

using MS = MagicSchool;

// Puts a hero without spells and a recording hub into a panel scene, and lets the tests add rigs,
// ownership and panel contents before they open the inventory. Opening is the moment that counts:
// the list, the first selection and the panel snapshot are made then, so state prepared later
// needs a Close and another Open to show. The tests then read the screen's own accessors and its
// texts, and compare the hub's panelSlots and call log after equipping. The spell records belong
// to the fixture, while the hero, hub and screen belong to the world.
class SpellsInventoryScreenTest : public MainCanvasTest {
protected:
    void SetUp() override {
        MainCanvasTest::SetUp();
        Load("tests/ui/fixtures/MainCanvasPanelScene.json");
        panelHub = world->FindObjectOfType<FakeGameUIController>(true);
        ASSERT_NE(panelHub, nullptr);
        panelHub->UseSevenAbilitySlots();
        // The hub gets its track screen by hand because the list is ordered by the star-reward
        // track.
        panelHub->theWayScreen = Ref<TheWayScreen>(Find("TheWay").GetComponent<TheWayScreen>());
        // The shipped track rewards frost, poison, lightning and telekinesis, in that order.
        game->relevantSchools = {{DropType::FrostSpell, MS::Frost}, {DropType::PoisonSpell, MS::Poison},
                                 {DropType::LightningSpell, MS::Electricity},
                                 {DropType::TelekinesisSpell, MS::Telekinesis}};
        // The hero stands in the world before the hub hears that loading finished, so whatever the
        // hub does at that point can find one. The spells come later, from the tests.
        hero = &AddHero();
        Step();
        hub->OnLoadingFinished();
        Step();
        screen = Find("SpellsInventory").GetComponent<SpellsInventoryScreen>();
        ASSERT_NE(screen, nullptr);
    }

    // The record lives on the heap and infos_ owns it, so the returned reference stays good when
    // the vector grows. A shootDistance of 0 means no reach, and the stat list then has no row in
    // metres.
    WeaponInfo& Spell(MS school, const std::string& name) {
        auto info = std::make_unique<WeaponInfo>();
        info->weaponType = school;
        info->weaponName = name;
        info->castCostBase = 10;
        info->shootDistance = 0;
        infos_.push_back(std::move(info));
        return *infos_.back();
    }
    // A rig that is not owned is still added to the hero; it is what makes a locked entry. Without
    // a name the spell takes its enum name, which is why the header tests can expect "Fire" and
    // "Frost".
    WeaponController& Rig(MS school, bool owned, const std::string& name = "") {
        if (owned) hero->ownedSpells.insert(school);
        return hero->AddRig(Spell(school, name.empty() ? std::string(EnumName(school)) : name));
    }
    // Call this after rigs, ownership, panelSlots and previewNotClaimedSpells are set, since the
    // screen reads them as it opens. The step gives the screen a frame to act on being shown.
    void Open() {
        Find("SpellsInventory").SetActive(true);
        Step();
    }
    void Close() {
        Find("SpellsInventory").SetActive(false);
        Step();
    }
    struct Row {
        std::string text, additional, effect;
        bool operator==(const Row&) const = default;
    };
    // Copies the three texts of each stat slot in screen order, so a test can compare the whole
    // list at once and a missing, extra or misplaced row fails too.
    std::vector<Row> Rows() const {
        std::vector<Row> out;
        for (const Ref<SpellStatSlot>& r : screen->StatSlots())
            out.push_back({r->statText->text(), r->additionalText->text(), r->effectText->text()});
        return out;
    }
    // The school must be in the list built at the last opening, because the lookup does not handle
    // one that is absent.
    SpellInventorySlot& Entry(MS school) const { return *screen->Slots().at(school).Get(); }
    // Mirror slots count from 1, so slot 1 shows what Ability1 holds. The level text serves as the
    // sign that a spell is there.
    std::string MirrorLevel(int slot) const {
        return TextOf("SpellsInventory/Window/Mirror/Slot" + std::to_string(slot) + "/Level");
    }

    FakeGameUIController* panelHub = nullptr;
    TestPlayerController* hero = nullptr;
    SpellsInventoryScreen* screen = nullptr;

private:
    // Rigs are made from references to these records, so the records have to last until the test
    // is over.
    std::vector<std::unique_ptr<WeaponInfo>> infos_;
};

// The rigs are added in an order that matches no part of the result. Owned spells come first: Fire
// and Water are off the track and keep their rig order, then Frost, Poison and Telekinesis follow
// the track. The unowned ones repeat the rule, Blink off the track before Electricity on it.
TEST_F(SpellsInventoryScreenTest, ListsSpellsOffTheTrackFirstThenByTrackAndOwnedBeforeUnowned) {
    Rig(MS::Poison, true);
    Rig(MS::Fire, true);
    Rig(MS::Frost, true);
    Rig(MS::Water, true);
    Rig(MS::Electricity, false);
    Rig(MS::Telekinesis, true);
    Rig(MS::Blink, false);
    ASSERT_TRUE(screen->previewNotClaimedSpells) << "the shipped screen shows spells still to win";
    Open();
    EXPECT_EQ(screen->ListedSpells(),
              (std::vector<MS>{MS::Fire, MS::Water, MS::Frost, MS::Poison, MS::Telekinesis, MS::Blink, MS::Electricity}));
    EXPECT_EQ(screen->SelectedSpell(), MS::Fire);
    // A locked entry keeps its place but turns off the icon component and leaves the level blank.
    const SpellInventorySlot& locked = Entry(MS::Electricity);
    EXPECT_TRUE(locked.lockedIndicator->activeSelf());
    EXPECT_FALSE(locked.unlockedBackground->activeSelf());
    EXPECT_FALSE(locked.spellIcon->enabled());
    EXPECT_EQ(locked.levelTag->text(), "");
    EXPECT_EQ(Entry(MS::Frost).levelTag->text(), "Lv. 1");
    EXPECT_TRUE(Entry(MS::Frost).spellIcon->enabled());
    Close();

    // Changed while the screen is closed, so the next opening builds the list without Blink and
    // Electricity. The owned spells keep their order.
    screen->previewNotClaimedSpells = false;
    Open();
    EXPECT_EQ(screen->ListedSpells(), (std::vector<MS>{MS::Fire, MS::Water, MS::Frost, MS::Poison, MS::Telekinesis}));
    Close();
    screen->previewNotClaimedSpells = true;
}

// One weapon's figures and the rows they must give. The rows come in the order cost, reach,
// damage, effect, and a row whose figure is absent is left out.
struct StatCase {
    const char* name;
    // Decides whether the cost per second is shown: 5 and 2 give "5 + 2/sec." when channelling,
    // while 20 and 12 give plain "20" when not.
    bool channeling;
    float costBase, costPerSecond, distance;
    float tickMin, tickMax, tickPeriod;  // a damage volume (none when all 0)
    float streamMin, streamMax;          // a damage stream, 0.5 s between ticks
    // A fraction added to the damage, so 0.5 turns 10-20 into 15-30 before the per-second figures
    // are worked out.
    float damageBonus;
    const char* effect;
    // Each inner list needs exactly the main, additional and effect texts, as the test reads
    // indices 0 to 2 unchecked.
    std::vector<std::vector<std::string>> rows;
};

class SpellStatRows : public SpellsInventoryScreenTest, public ::testing::WithParamInterface<StatCase> {};

// Writes the case into the record and adds a damage source only where the case has damage, so the
// screen also meets weapons with no volume or no stream. Everything is in place before Open, when
// the rows are made.
TEST_P(SpellStatRows, FollowTheRecordAndTheWeaponsFigures) {
    const StatCase& c = GetParam();
    WeaponController& rig = Rig(MS::Fire, true);
    WeaponInfo& info = *rig.weaponInfo;
    info.channeling = c.channeling;
    info.castCostBase = c.costBase;
    info.castCostPerSecond = c.costPerSecond;
    info.shootDistance = c.distance;
    info.effectDesc = c.effect;
    // A volume gives both a hit figure and a per-second one. With ticks of 15-30 every 0.5 s the
    // second is 30-60.
    if (c.tickMin + c.tickMax > 0) hero->AddTrigger(rig, c.tickMin, c.tickMax, c.tickPeriod);
    if (c.streamMin + c.streamMax > 0) {
        auto& stream = rig.gameObject().AddComponent<DamageParticle>();
        stream.damageMin = c.streamMin;
        stream.damageMax = c.streamMax;
        // Two ticks a second double the stream's damage: 1.25-2.5 becomes 2.5-5, which is shown as
        // "2-5/sec." after rounding the low end down and the high end up. A stream has no hit
        // figure, so the main text of its row is blank.
        stream.damagePeriod = 0.5f;
        rig.damageParticles = Ref<DamageParticle>(&stream);
    }
    game->magicDamageBonuses[MS::Fire] = c.damageBonus;
    Open();
    std::vector<Row> expected;
    for (const auto& r : c.rows) expected.push_back({r[0], r[1], r[2]});
    EXPECT_EQ(Rows(), expected) << c.name;
    EXPECT_EQ(TextOf("SpellsInventory/Window/Header/Name"), "Fire");
}

// Only the per-second figures are rounded to whole numbers. In the last case the hit stays
// "3.3-7.7", while the same values at one tick a second become 3-8.
INSTANTIATE_TEST_SUITE_P(
    Table, SpellStatRows,
    ::testing::Values(
        StatCase{"channelled 5 + 2, nothing else", true, 5, 2, 0, 0, 0, 1, 0, 0, 0, "", {{"5 + 2/sec.", "", ""}, {"", "", ""}}},
        StatCase{"hit and ticks with a bonus, reach and effect", false, 20, 12, 30, 10, 20, 0.5f, 0, 0, 0.5f, "Burns",
                 {{"20", "", ""}, {"30 m.", "", ""}, {"15-30", "+ 30-60/sec.", ""}, {"", "", "<nobr>Burns</nobr>"}}},
        StatCase{"damage only over time", false, 8, 0, 12.5f, 0, 0, 1, 1.25f, 2.5f, 0, "",
                 {{"8", "", ""}, {"12.5 m.", "", ""}, {"", "2-5/sec.", ""}}},
        StatCase{"per-second figures floored and ceiled", false, 7.5f, 0, 0, 3.3f, 7.7f, 1, 0, 0, 0, "",
                 {{"7.5", "", ""}, {"3.3-7.7", "+ 3-8/sec.", ""}}}));

struct EquipCase {
    const char* name;
    MS selected;
    // Slot numbers as the screen takes them, pressed in this order: 100 is Ability1, 101 Ability2,
    // and so on.
    std::vector<int> inputs;
    // Compared whole with the hub's panel, so a slot holding None differs from a slot with no
    // entry.
    std::map<InputType, MS> panel;
    // Listed in the order in which the screen's slots are iterated, not in the order of equipping.
    std::vector<MS> equipped;  // entries showing the equipped mark
};

class SpellEquipping : public SpellsInventoryScreenTest, public ::testing::WithParamInterface<EquipCase> {};

// At opening slot 1 holds fire and slot 2 frost; slot 3 is empty and slots
// 4 to 7 have no entry.
TEST_P(SpellEquipping, GoesThroughTheSnapshotTakenAtOpening) {
    const EquipCase& c = GetParam();
    Rig(MS::Fire, true);
    Rig(MS::Frost, true);
    Rig(MS::Poison, true);
    // Not owned, for the case that tries to equip a spell the hero lacks.
    Rig(MS::Electricity, false);
    panelHub->panelSlots = {{InputType::Ability1, MS::Fire}, {InputType::Ability2, MS::Frost},
                            {InputType::Ability3, MS::None}};
    Open();
    // Checked before anything is equipped, while the panel is still as it was at opening.
    EXPECT_EQ(screen->PanelSnapshot(), panelHub->panelSlots);
    // Selects directly instead of through the entry, which would ignore a locked spell. That way
    // the unowned case reaches EquipSelectedSpell and tests its own check.
    screen->OnSpellSelected(c.selected);
    panelHub->log.Clear();
    // Later inputs build on earlier ones. Poison put into slot 3 and then into slot 2 sends Frost
    // to slot 3, so the second move has to know that Poison already sits there, though slot 3 was
    // empty at opening.
    for (int input : c.inputs) screen->EquipSelectedSpell(input);
    EXPECT_EQ(panelHub->panelSlots, c.panel) << c.name;
    // Whatever was equipped must have been passed with both closing flags false. A case that
    // equips nothing has no call to look at.
    for (const std::string& call : panelHub->log.Named("EquipSkillInSlot"))
        EXPECT_NE(call.find(", false, false)"), std::string::npos) << call;
    std::vector<MS> marked;
    for (const auto& [school, entry] : screen->Slots())
        if (entry->equippedIndicator->activeSelf()) marked.push_back(school);
    EXPECT_EQ(marked, c.equipped) << c.name;
    // The mirror shows what the panel holds.
    for (int slot = 1; slot <= 4; ++slot) {
        const auto it = c.panel.find(static_cast<InputType>(99 + slot));
        // For the mirror a missing entry and one holding None look the same, unlike in the panel
        // comparison above.
        const bool holds = it != c.panel.end() && it->second != MS::None;
        EXPECT_EQ(MirrorLevel(slot), holds ? "Lv. 1" : "") << c.name << " slot " << slot;
    }
}

// Moving a spell away leaves its old slot in the panel with None, and moving into slot 4 creates
// the entry that was missing. Swapping keeps both spells marked, while replacing Frost by Poison
// takes Frost's mark away.
INSTANTIATE_TEST_SUITE_P(
    Table, SpellEquipping,
    ::testing::Values(
        EquipCase{"a panel spell into a slot another held swaps them", MS::Fire, {101},
                  {{InputType::Ability1, MS::Frost}, {InputType::Ability2, MS::Fire}, {InputType::Ability3, MS::None}},
                  {MS::Fire, MS::Frost}},
        EquipCase{"a panel spell into a slot empty at opening moves", MS::Fire, {102},
                  {{InputType::Ability1, MS::None}, {InputType::Ability2, MS::Frost}, {InputType::Ability3, MS::Fire}},
                  {MS::Fire, MS::Frost}},
        EquipCase{"a panel spell into a slot without an entry moves", MS::Fire, {103},
                  {{InputType::Ability1, MS::None}, {InputType::Ability2, MS::Frost}, {InputType::Ability3, MS::None},
                   {InputType::Ability4, MS::Fire}},
                  {MS::Fire, MS::Frost}},
        EquipCase{"a panel spell into its own slot stays", MS::Fire, {100},
                  {{InputType::Ability1, MS::Fire}, {InputType::Ability2, MS::Frost}, {InputType::Ability3, MS::None}},
                  {MS::Fire, MS::Frost}},
        EquipCase{"a new spell replaces what the slot holds", MS::Poison, {101},
                  {{InputType::Ability1, MS::Fire}, {InputType::Ability2, MS::Poison}, {InputType::Ability3, MS::None}},
                  {MS::Fire, MS::Poison}},
        EquipCase{"a new spell into slot 3, then into slot 2, swaps with frost", MS::Poison, {102, 101},
                  {{InputType::Ability1, MS::Fire}, {InputType::Ability2, MS::Poison}, {InputType::Ability3, MS::Frost}},
                  {MS::Fire, MS::Frost, MS::Poison}},
        EquipCase{"a spell the hero lacks goes nowhere", MS::Electricity, {101},
                  {{InputType::Ability1, MS::Fire}, {InputType::Ability2, MS::Frost}, {InputType::Ability3, MS::None}},
                  {MS::Fire, MS::Frost}}));

// An arrow invites the player to place the selected spell, so it shows for Poison, which is owned
// and not placed, and not for Fire, which slot 1 already holds. Slot 3 stands for the mirror's
// arrows here.
TEST_F(SpellsInventoryScreenTest, ArrowsShowOnlyForAnOwnedSpellOffThePanel) {
    Rig(MS::Fire, true);
    Rig(MS::Poison, true);
    Rig(MS::Frost, false);
    panelHub->panelSlots = {{InputType::Ability1, MS::Fire}};
    Open();
    auto arrowShown = [&] { return Shown("SpellsInventory/Window/Mirror/Slot3/Arrow"); };
    EXPECT_FALSE(arrowShown()) << "fire is on the panel";
    Entry(MS::Poison).OnSelected();
    EXPECT_EQ(screen->SelectedSpell(), MS::Poison);
    EXPECT_TRUE(arrowShown());
    EXPECT_TRUE(Entry(MS::Poison).selectedIndicator->activeSelf());
    EXPECT_FALSE(Entry(MS::Fire).selectedIndicator->activeSelf());
    // A locked entry ignores clicks.
    Entry(MS::Frost).OnSelected();
    EXPECT_EQ(screen->SelectedSpell(), MS::Poison);
}

// Fire has a rig but is not owned, so with the preview off it drops out of the list and the usual
// first choice is missing.
TEST_F(SpellsInventoryScreenTest, WithoutAFireEntryTheFirstIsSelectedAndAnEmptyListSelectsNothing) {
    Rig(MS::Fire, false);
    Rig(MS::Frost, true);
    screen->previewNotClaimedSpells = false;
    Open();
    EXPECT_EQ(screen->SelectedSpell(), MS::Frost);
    EXPECT_EQ(TextOf("SpellsInventory/Window/Header/Name"), "Frost");
    EXPECT_TRUE(Entry(MS::Frost).selectedIndicator->activeSelf());
    Close();

    // With the preview still off, no ownership means no entries at all, though both rigs remain.
    // The reopened screen must also clear the name and stats left from Frost.
    hero->ownedSpells.clear();
    Open();
    EXPECT_TRUE(screen->ListedSpells().empty());
    EXPECT_EQ(TextOf("SpellsInventory/Window/Header/Name"), "");
    EXPECT_TRUE(screen->StatSlots().empty());
    panelHub->log.Clear();
    // With nothing selected an equip request must end before it reaches the hub.
    screen->EquipSelectedSpell(100);
    EXPECT_EQ(panelHub->log.Count("EquipSkillInSlot"), 0);
    screen->previewNotClaimedSpells = true;
}

TEST_F(SpellsInventoryScreenTest, OpeningPausesAndTakesTheSnapshotClosingResumes) {
    Rig(MS::Fire, true);
    // Ability2 has an entry with no spell and Ability5 has no entry; the lookups below must give
    // no record for either.
    panelHub->panelSlots = {{InputType::Ability1, MS::Fire}, {InputType::Ability2, MS::None}};
    Open();
    EXPECT_TRUE(Paused());
    EXPECT_EQ(screen->PanelSnapshot(), panelHub->panelSlots);
    EXPECT_EQ(screen->GetSelectedSpellInfo(InputType::Ability1)->weaponName, "Fire");
    EXPECT_FALSE(screen->GetSelectedSpellInfo(InputType::Ability2));
    EXPECT_FALSE(screen->GetSelectedSpellInfo(InputType::Ability5));
    EXPECT_EQ(MirrorLevel(1), "Lv. 1");
    Close();
    EXPECT_FALSE(Paused());
}

}  // namespace
}  // namespace sky::test
