// The stored form of the save record: one compact JSON object, the fourteen
// keys in order, enumerations as their numbers, read back by name.
#include <gtest/gtest.h>

#include "engine/storage/JsonRecord.h"
#include "flow/PlayerSaves.h"

namespace sky {
namespace {

// Pins the JSON text of the save record in both directions. A default record is written and
// compared whole, a filled one is searched for its enumeration numbers, and a short text with
// reordered keys is read back. The literals are the storage format itself, so renaming a key or
// renumbering an enumeration value fails here and would also change how existing saves are read.
TEST(PlayerSavesTest, NewGameRecordIsCompactWithFourteenKeysInOrder) {
    EXPECT_EQ(ToJson(PlayerSaves{}),
              R"({"collectedDropTypes":[],"resourcesCollected":[],"softCurrencyAmount":0,"hardCurrencyAmount":0,)"
              R"("currentLevelNumber":0,"currentPlayerLevel":1,"currentPlayerExp":0,"currentInventorySize":0,)"
              R"("sessionNumber":1,"deathsCounter":0,"playerUpgrades":[],"timeInStealth":0.0,"currentWeapon":10,)"
              R"("collectedWaySlots":[]})");
}

TEST(PlayerSavesTest, EnumerationsAreStoredAsNumbersAndReadBackByName) {
    PlayerSaves saves;
    saves.collectedDropTypes = {DropType::Bag, DropType::Stars};
    saves.resourcesCollected = {{DropType::Wood, 3}};
    saves.playerUpgrades = {{PlayerUpgrade::MaxHP, 2}};
    saves.currentWeapon = MagicSchool::PunchHulk;
    saves.timeInStealth = 12.5f;
    const std::string text = ToJson(saves);
    // List order is kept as well as the numbers: Bag then Stars gives 110 then 11.
    EXPECT_NE(text.find(R"("collectedDropTypes":[110,11])"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("resourcesCollected":[{"resourceType":20,"amount":3}])"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("playerUpgrades":[{"playerUpgrade":30,"level":2}])"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("currentWeapon":101)"), std::string::npos) << text;

    // Keys are matched by name, not position.
    PlayerSaves back;
    // Only three of the fourteen keys are given, in another order than the writer's, so absent
    // keys must not make the read fail.
    ASSERT_TRUE(FromJson(R"({"currentWeapon":101,"collectedDropTypes":[110,11],"timeInStealth":12.5})", back));
    EXPECT_EQ(back.currentWeapon, MagicSchool::PunchHulk);
    EXPECT_EQ(back.collectedDropTypes, (std::vector<DropType>{DropType::Bag, DropType::Stars}));
    EXPECT_FLOAT_EQ(back.timeInStealth, 12.5f);
}

}  // namespace
}  // namespace sky
