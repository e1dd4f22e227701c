// The stored skills-panel text: its exact form, tolerant reading, the backup
// of a text that cannot be read, and the start over after a progress wipe.
#include <gtest/gtest.h>

#include "engine/core/AssetDatabase.h"
#include "engine/log/Log.h"
#include "framework/EventSO.h"
#include "tests/ui/HubTestSupport.h"
#include "ui/UIPanelsState.h"

namespace sky::test {
namespace {

// The tests compare whole texts, so member order and spacing count as much as the values. The
// start state has all seven slots present, with 10 (Fire) on Ability1 and 0 on the rest, and every
// flag off.
constexpr const char* kStartText =
    R"({"spellsOnPanel":{"Ability1":10,"Ability2":0,"Ability3":0,"Ability4":0,"Ability5":0,"Ability6":0,"Ability7":0},)"
    R"("spellsInventoryUnlocked":false,"upgradesUnlocked":false,"theWayUnlocked":false,"buffsHolderUnlocked":false})";

TEST(UIPanelsStateText, TheStartStateIsWrittenExactly) {
    EXPECT_EQ(UIPanelsState::StartState().ToText(), kStartText);
    // An empty text reads as the start state with its seven slots, whereas a default-constructed
    // state has no slot table at all and writes null for it.
    EXPECT_EQ(UIPanelsState::FromText("").ToText(), kStartText);
    EXPECT_EQ(UIPanelsState().ToText(),
              R"({"spellsOnPanel":null,"spellsInventoryUnlocked":false,"upgradesUnlocked":false,)"
              R"("theWayUnlocked":false,"buffsHolderUnlocked":false})");
}

TEST(UIPanelsStateText, SlotsKeepTheOrderTheyWereAddedInAndReadBack) {
    UIPanelsState s;
    // Ability3 is added before Ability1 so that sorting by slot would show: the text must give
    // Ability3 with 20 (Frost) first, then Ability1 with 10 (Fire).
    s.spellsOnPanel = std::make_shared<UIPanelsState::SpellsOnPanel>(
        UIPanelsState::SpellsOnPanel{{InputType::Ability3, MagicSchool::Frost}, {InputType::Ability1, MagicSchool::Fire}});
    s.theWayUnlocked = true;
    const std::string text = s.ToText();
    EXPECT_EQ(text, R"({"spellsOnPanel":{"Ability3":20,"Ability1":10},"spellsInventoryUnlocked":false,)"
                    R"("upgradesUnlocked":false,"theWayUnlocked":true,"buffsHolderUnlocked":false})");
    std::vector<std::string> errors;
    // Reading has to keep the slot order too, because the text is written again and compared
    // whole.
    EXPECT_EQ(UIPanelsState::FromText(text, &errors).ToText(), text);
    EXPECT_TRUE(errors.empty());
}

// One row of the reading test. `read` is the complete resulting state, so a row also proves that
// the fields it does not mention were left alone.
struct BadTextCase {
    const char* name;
    const char* text;
    const char* read;      // the state read, as text
    const char* refused;   // part of the error line; empty: none
};

class UIPanelsStateReading : public ::testing::TestWithParam<BadTextCase> {};

TEST_P(UIPanelsStateReading, EachRefusedFieldStartsOverAndIsNamed) {
    const BadTextCase c = GetParam();
    std::vector<std::string> errors;
    EXPECT_EQ(UIPanelsState::FromText(c.text, &errors).ToText(), c.read) << c.name;
    if (*c.refused == '\0') {
        EXPECT_TRUE(errors.empty()) << c.name;
    } else {
        // An assertion that stops the test here, because the next line indexes the first error and
        // would read past the end of an empty list.
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_NE(errors[0].find(c.refused), std::string::npos) << errors[0];
    }
}

// The slots are null here because the rows that use this text omit the member, and an omitted
// member keeps its default-constructed value.
constexpr const char* kNoSlotsInventory =
    R"({"spellsOnPanel":null,"spellsInventoryUnlocked":true,"upgradesUnlocked":false,"theWayUnlocked":false,"buffsHolderUnlocked":false})";
// Slots that are present but of the wrong type fall back to the seven start slots instead of null,
// while the valid inventory flag is still taken.
constexpr const char* kStartSlotsInventory =
    R"({"spellsOnPanel":{"Ability1":10,"Ability2":0,"Ability3":0,"Ability4":0,"Ability5":0,"Ability6":0,"Ability7":0},)"
    R"("spellsInventoryUnlocked":true,"upgradesUnlocked":false,"theWayUnlocked":false,"buffsHolderUnlocked":false})";

// Damage is contained at three levels. A text that is no JSON object gives the whole start state,
// a member of the wrong type loses only that member, and a bad slot loses only itself: with
// Ability1 at 11 and Ability2 at 20, Ability2 survives.
INSTANTIATE_TEST_SUITE_P(
    Hub, UIPanelsStateReading,
    ::testing::Values(
        BadTextCase{"not JSON", "{\"spellsOnPanel\":", kStartText, "not JSON"},
        BadTextCase{"not an object", "[1, 2]", kStartText, "not a JSON object"},
        BadTextCase{"missing members keep their defaults", R"({"spellsInventoryUnlocked":true,"extra":1})",
                    kNoSlotsInventory, ""},
        BadTextCase{"a flag of the wrong type", R"({"spellsInventoryUnlocked":true,"upgradesUnlocked":"yes"})",
                    kNoSlotsInventory, "upgradesUnlocked"},
        BadTextCase{"an unknown school leaves its slot out",
                    R"({"spellsOnPanel":{"Ability1":11,"Ability2":20},"spellsInventoryUnlocked":true})",
                    R"({"spellsOnPanel":{"Ability2":20},"spellsInventoryUnlocked":true,"upgradesUnlocked":false,)"
                    R"("theWayUnlocked":false,"buffsHolderUnlocked":false})",
                    "Ability1"},
        BadTextCase{"a slot that is no ability is left out",
                    R"({"spellsOnPanel":{"Jump":10,"Ability3":150},"spellsInventoryUnlocked":true})",
                    R"({"spellsOnPanel":{"Ability3":150},"spellsInventoryUnlocked":true,"upgradesUnlocked":false,)"
                    R"("theWayUnlocked":false,"buffsHolderUnlocked":false})",
                    "Jump"},
        BadTextCase{"slots of the wrong type", R"({"spellsOnPanel":[10],"spellsInventoryUnlocked":true})",
                    kStartSlotsInventory, "spellsOnPanel"}));

class StoredPanelsState : public HubTest {};

TEST_F(StoredPanelsState, ResetStoresTheStartText) {
    Load();
    hub->ResetSkillsPanelState();
    EXPECT_EQ(PlayerPrefs::GetString("UIPanelsState"), kStartText);
    // Slots holding 0 are counted as well: one filled and six at 0 give 7.
    EXPECT_EQ(hub->GetPanelSpellsCount(), 7);
}

TEST_F(StoredPanelsState, AnUnreadableTextIsLoggedAndKeptAsBackupBeforeTheFirstOverwrite) {
    // The number 1 is not accepted as a flag, so just this member is refused; the slot and the
    // other flag remain readable.
    const std::string broken = R"({"spellsOnPanel":{"Ability1":10},"theWayUnlocked":1,"upgradesUnlocked":false})";
    PlayerPrefs::SetString("UIPanelsState", broken);
    Load();
    // Capturing starts after Load, so the expected line has to come from OnLoadingFinished.
    LogCapture log;
    hub->OnLoadingFinished();
    EXPECT_TRUE(log.Contains("\"UIPanelsState\": theWayUnlocked"));
    EXPECT_FALSE(hub->GetUIPanelsState().theWayUnlocked);
    EXPECT_EQ(PlayerPrefs::GetString("UIPanelsState"), broken);  // reading writes nothing
    EXPECT_FALSE(PlayerPrefs::HasKey("UIPanelsState.bak"));

    // This is the first write after the refused read, so the broken text must move to the backup
    // before it is replaced. Ability1 is still in the new text because its slot was read
    // correctly.
    hub->ChangeUIElementStates({UIElementName::theWayButton}, true);
    EXPECT_EQ(PlayerPrefs::GetString("UIPanelsState.bak"), broken);
    EXPECT_EQ(PlayerPrefs::GetString("UIPanelsState"),
              R"({"spellsOnPanel":{"Ability1":10},"spellsInventoryUnlocked":false,"upgradesUnlocked":false,)"
              R"("theWayUnlocked":true,"buffsHolderUnlocked":false})");
    // By this second write the stored text is readable again; copying it to the backup would
    // destroy the one copy of the broken text.
    hub->ChangeUIElementStates({UIElementName::buffs}, true);
    EXPECT_EQ(PlayerPrefs::GetString("UIPanelsState.bak"), broken);
}

TEST_F(StoredPanelsState, AWipedProgressStoresTheStartState) {
    PlayerPrefs::SetString("UIPanelsState", R"({"spellsOnPanel":{"Ability2":20},"theWayUnlocked":true})");
    Load();
    hub->OnLoadingFinished();
    // Shows that the stored state really was read, so the cleared flag at the end can only come
    // from the wipe event.
    EXPECT_TRUE(hub->GetUIPanelsState().theWayUnlocked);
    AssetDatabase::Load<EventSO>("data/flow/ProgressWiped.json")->Invoke();
    EXPECT_EQ(PlayerPrefs::GetString("UIPanelsState"), kStartText);
    EXPECT_FALSE(hub->GetUIPanelsState().theWayUnlocked);
}

}  // namespace
}  // namespace sky::test
