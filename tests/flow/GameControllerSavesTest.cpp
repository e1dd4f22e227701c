// The save record: a new game, what the first loads store, unreadable
// records, the wiped store and the save at quit.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/log/Log.h"
#include "engine/storage/JsonRecord.h"
#include "tests/flow/GameControllerTestSupport.h"

namespace sky::test {
namespace {

// The key under which the text of an unreadable record is kept.
constexpr const char* kBackupKey = "playerSaves.bak";

TEST_F(GameControllerTest, ANewGameStoresAllFourteenKeysAndTheMillionFromTheSecondSave) {
    Boot([](GameController& g) {
        g.defaultSoftCurrencyAmount = 7;
        g.defaultHardCurrencyAmount = 2;
        g.defaultInventorySize = 10;
    });
    EXPECT_EQ(game->GetSoftCurrencyAmount(), 7);
    EXPECT_EQ(game->GetPlayerLevel(), 1);
    EXPECT_EQ(game->GetCurrentMagic(), MagicSchool::Fire);
    EXPECT_EQ(Stored(), "") << "nothing is written before the first level load";

    // A single step is enough to write the first save. It still holds the configured inventory
    // size of 10, while the game in memory has already moved on to StartInventorySize; the larger
    // size reaches the store with the next save.
    world->Step();  // the first level load stores the number
    EXPECT_EQ(Stored(),
              R"({"collectedDropTypes":[],"resourcesCollected":[],"softCurrencyAmount":7,"hardCurrencyAmount":2,)"
              R"("currentLevelNumber":0,"currentPlayerLevel":1,"currentPlayerExp":0,"currentInventorySize":10,)"
              R"("sessionNumber":1,"deathsCounter":0,"playerUpgrades":[],"timeInStealth":0.0,"currentWeapon":10,)"
              R"("collectedWaySlots":[]})");
    EXPECT_EQ(game->GetCurrentInventorySize(), GameController::StartInventorySize) << "right after the load starts";
    RunUntilLoaded();
    // The session number goes from 1 to 2 along with the inventory size, which shows that this is
    // a second save and not the first one changed.
    EXPECT_NE(Stored().find(R"("currentInventorySize":1000000,"sessionNumber":2,)"), std::string::npos) << Stored();
}

// The record has its keys in another order than the game writes, and one key the game doesn't
// know. Comparing the text byte for byte would expose any rewrite, even one with equal values.
TEST_F(GameControllerTest, LoadingTheRecordWritesNothingToIt) {
    const std::string text =
        R"({"currentWeapon":20,"softCurrencyAmount":12,"hardCurrencyAmount":1,"collectedDropTypes":[110],)"
        R"("resourcesCollected":[{"amount":4,"resourceType":20}],"currentLevelNumber":1,"currentPlayerLevel":2,)"
        R"("currentPlayerExp":5,"currentInventorySize":9,"sessionNumber":4,"deathsCounter":1,"playerUpgrades":[],)"
        R"("timeInStealth":1.5,"collectedWaySlots":[2],"futureKey":true})";
    Store(text);
    // The capture has to exist before Boot, since the record is read and its errors are logged
    // there.
    LogCapture log;
    Boot();
    EXPECT_EQ(Stored(), text);
    EXPECT_FALSE(PlayerPrefs::HasKey(kBackupKey));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(game->GetCurrentMagic(), MagicSchool::Frost);
    EXPECT_EQ(game->GetResourceCount(DropType::Wood), 4) << "keys are read by name";
    EXPECT_TRUE(game->IsDropTypeCollected(DropType::Bag));
    EXPECT_EQ(game->GetCurrentLevelNumber(), 1);
}

// One record the game writes; the corrupt cases break it one way each.
constexpr const char* kGood =
    R"({"collectedDropTypes":[20],"resourcesCollected":[{"resourceType":20,"amount":4}],"softCurrencyAmount":50,)"
    R"("hardCurrencyAmount":1,"currentLevelNumber":2,"currentPlayerLevel":3,"currentPlayerExp":5,)"
    R"("currentInventorySize":9,"sessionNumber":4,"deathsCounter":1,"playerUpgrades":[],"timeInStealth":1.5,)"
    R"("currentWeapon":10,"collectedWaySlots":[]})";

// kGood with `part` replaced by `with`; the whole text is `with` when `part` is empty.
std::string Broken(std::string_view part, std::string_view with) {
    // With no part to look for, `with` stands for the whole record, which is how the cases that
    // aren't even an object are made.
    if (part.empty()) return std::string(with);
    std::string text = kGood;
    const auto at = text.find(part);
    // ASSERT_NE can't be used in a function that returns a value, so a part that isn't in kGood
    // marks the test as failed and the unchanged text goes back.
    EXPECT_NE(at, std::string::npos) << part;
    return at == std::string::npos ? text : text.replace(at, part.size(), with);
}

// One way to break kGood and what the game should read afterwards. The pointers own nothing, so
// the texts must last as long as the test run: literals, or a namespace-scope string such as
// kDeepUpgrades.
struct CorruptCase {
    const char* what;
    const char* part;  // of kGood, replaced by `with`
    const char* with;
    std::vector<const char*> namedKeys;  // in the error log
    // `level` is currentLevelNumber and starts at 0, while `heroLevel` is currentPlayerLevel and
    // starts at 1.
    int coins, level, heroLevel;         // read back (new-game values where unreadable)
    std::size_t held;                    // resourcesCollected entries
};

// A member nested far deeper than any record of ours.
const std::string kDeepUpgrades = R"("playerUpgrades":)" + std::string(100000, '[') + std::string(100000, ']');

class CorruptRecordTest : public GameControllerTest, public ::testing::WithParamInterface<CorruptCase> {};

// Boot reads what it can, copies the broken text to the backup key and leaves the record itself
// alone. Only the level load then overwrites the record, so the copy has to be made first.
TEST_P(CorruptRecordTest, UnreadableFieldsStartNewAndTheTextIsKept) {
    const CorruptCase c = GetParam();
    const std::string text = Broken(c.part, c.with);
    Store(text);
    LogCapture log;
    Boot();
    EXPECT_EQ(PlayerPrefs::GetString(kBackupKey, ""), text) << c.what << ": kept before anything overwrites it";
    EXPECT_EQ(Stored(), text) << c.what;
    // One error for each unreadable field, or a single one naming playerSaves when the text as a
    // whole can't be used. Comparing the counts also catches errors about fields that were fine.
    EXPECT_EQ(log.Count(LogLevel::Error), c.namedKeys.size()) << c.what;
    for (const char* key : c.namedKeys) EXPECT_TRUE(log.Contains(std::string("\"") + key + "\"")) << c.what << ": " << key;
    EXPECT_EQ(game->GetSoftCurrencyAmount(), c.coins) << c.what;
    EXPECT_EQ(game->GetCurrentLevelNumber(), c.level) << c.what;
    EXPECT_EQ(game->GetPlayerLevel(), c.heroLevel) << c.what;
    EXPECT_EQ(game->GetPlayerSaves().resourcesCollected.size(), c.held) << c.what;

    // The load saves over the broken record. The backup must not be replaced by the new text, and
    // the new record must read back without failure.
    RunUntilLoaded();
    EXPECT_EQ(PlayerPrefs::GetString(kBackupKey, ""), text) << c.what << ": the copy survives later saves";
    PlayerSaves stored;
    EXPECT_TRUE(FromJson(Stored(), stored)) << c.what << ": the game goes on with a sound record";
}

// Where the damage lies decides how much is lost. A bad field resets only itself: 1e10 is a valid
// number but no int, so the coins become 0 and the levels stay 2 and 3. Text that can't be read as
// an object resets everything, as 1e400 does because no double holds it. A list with one bad
// element is dropped whole, so `held` is 0 there.
INSTANTIATE_TEST_SUITE_P(
    Records, CorruptRecordTest,
    ::testing::Values(
        CorruptCase{"not JSON", "", "not json", {"playerSaves"}, 0, 0, 1, 0},
        CorruptCase{"not an object", "", "[1,2]", {"playerSaves"}, 0, 0, 1, 0},
        CorruptCase{"a key missing", R"("softCurrencyAmount":50,)", "", {"softCurrencyAmount"}, 0, 2, 3, 1},
        CorruptCase{"a mistyped number", R"("softCurrencyAmount":50,)", R"("softCurrencyAmount":"lots",)",
                    {"softCurrencyAmount"}, 0, 2, 3, 1},
        CorruptCase{"a mistyped list element", R"("amount":4)", R"("amount":"four")", {"resourcesCollected"}, 50, 2,
                    3, 0},
        CorruptCase{"a coin count beyond an int", R"("softCurrencyAmount":50,)", R"("softCurrencyAmount":1e10,)",
                    {"softCurrencyAmount"}, 0, 2, 3, 1},
        CorruptCase{"a time beyond a float", R"("timeInStealth":1.5,)", R"("timeInStealth":1e39,)", {"timeInStealth"},
                    50, 2, 3, 1},
        CorruptCase{"a number beyond a double", R"("hardCurrencyAmount":1,)", R"("hardCurrencyAmount":1e400,)",
                    {"playerSaves"}, 0, 0, 1, 0},
        CorruptCase{"100,000 nested arrays", R"("playerUpgrades":[])", kDeepUpgrades.c_str(), {"playerSaves"}, 0, 0, 1,
                    0},
        CorruptCase{"a list stored as a number", R"("collectedWaySlots":[])", R"("collectedWaySlots":3)",
                    {"collectedWaySlots"}, 50, 2, 3, 1},
        CorruptCase{"a negative level number and hero level 0", R"("currentLevelNumber":2,"currentPlayerLevel":3,)",
                    R"("currentLevelNumber":-3,"currentPlayerLevel":0,)", {"currentLevelNumber", "currentPlayerLevel"},
                    50, 0, 1, 1}));

TEST_F(GameControllerTest, TheFixtureRecordIsSoundAndUnknownNumbersAreKept) {
    // The record the corrupt cases break, read whole; a school or drop type
    // a later build added stays as stored.
    std::string text = Broken(R"("currentWeapon":10)", R"("currentWeapon":500)");
    // The first "[20]" in kGood is the list of collected drop types, and 4 is the length of that
    // text.
    text.replace(text.find("[20]"), 4, "[20,999]");
    Store(text);
    LogCapture log;
    Boot();
    // This also backs the corrupt cases: the unbroken fields of kGood cause no errors, so the
    // errors counted there come from the break.
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(game->GetSoftCurrencyAmount(), 50);
    EXPECT_EQ(game->GetPlayerLevel(), 3);
    // Compared as a number, since the stored value is kept as it is instead of falling back to a
    // known school.
    EXPECT_EQ(EnumValue(game->GetCurrentMagic()), 500);
    EXPECT_TRUE(game->IsDropTypeCollected(static_cast<DropType>(999)));
}

TEST_F(GameControllerTest, AWipedStoreStartsANewGameThatIsSavedAtOnce) {
    BootAndLoad([](GameController& g) { g.defaultSoftCurrencyAmount = 5; });
    // Coins, wood and level 2 give the old game values that differ from a new one, so anything
    // left over shows below.
    game->AddSoftCurrency(100);
    game->AddResource(DropType::Wood, 3);
    game->LoadLevel(2);
    RunUntilLoaded();

    PlayerPrefs::DeleteAll();  // the cheat panel or the forced A/B choice
    // DeleteAll empties only the store, and this event tells the game. The order matters: the
    // handler saves the new record at once, and a later DeleteAll would erase it.
    wiped->Invoke();
    PlayerSaves stored;
    // No frame has run since the event, so the record must have been written inside the call. The
    // assert stops the test here because the checks below need a readable record.
    ASSERT_TRUE(FromJson(Stored(), stored));
    EXPECT_EQ(stored.softCurrencyAmount, 5);
    EXPECT_TRUE(stored.resourcesCollected.empty());
    EXPECT_EQ(stored.currentLevelNumber, 0);
    // Unlike the first save after a boot, this one already carries StartInventorySize.
    EXPECT_EQ(stored.currentInventorySize, GameController::StartInventorySize);
    RunUntilLoaded();
    EXPECT_EQ(game->GetCurrentLevelName(), "LevelA");
    EXPECT_EQ(game->GetResourceCount(DropType::Wood), 0) << "the old record does not come back from memory";
}

TEST_F(GameControllerTest, QuitSavesWhatWasNotSavedYet) {
    BootAndLoad();
    game->AddResource(DropType::Bag, 1);  // recorded, not saved
    // 110 is the stored number of DropType::Bag. Its absence shows that AddResource changed only
    // the record in memory.
    EXPECT_EQ(Stored().find("110"), std::string::npos);
    world->Quit();
    // The text is checked right after Quit with no further frame, so the save has to be finished
    // when Quit returns.
    EXPECT_NE(Stored().find("\"collectedDropTypes\":[110]"), std::string::npos);
}

}  // namespace
}  // namespace sky::test
