// Authored level lists and drop tables refuse values the game cannot play,
// naming the file and the JSON path.
#include <gtest/gtest.h>

#include "engine/core/AssetDatabase.h"
#include "flow/DropInfo.h"
#include "flow/LevelSequence.h"
#include "tests/flow/FlowWorldTestSupport.h"

namespace sky {
namespace {

// Loads authored JSON assets through AssetDatabase and checks both outcomes. The parameterised
// suite hands bad files to TryLoad and inspects the error text, while the last test loads a good
// level list and reads its fields back. The refusals build a World first, because level names are
// checked against its scene index; the good load builds none of its own.
class AuthoredFlowAssetsTest : public test::FlowWorldTest {};

struct RefusalCase {
    const char* file;
    const char* error;  // the end of the load error
};

class RefusedFlowAssetTest : public AuthoredFlowAssetsTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedFlowAssetTest, LoadFailsNamingFileAndPath) {
    World world;  // the scene index of the fixtures
    std::string error;
    const std::string path = std::string("data/") + GetParam().file;
    // Asking for the base type DataAsset lets one body serve both level lists and drop tables.
    EXPECT_EQ(AssetDatabase::TryLoad<DataAsset>(path, error), nullptr);
    EXPECT_NE(error.find(path), std::string::npos) << error;
    // Matched as a substring, separately from the path, so wording between the two is not pinned.
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

// Indices in the paths count from zero: levelsList[1] is the second entry.
INSTANTIATE_TEST_SUITE_P(
    Files, RefusedFlowAssetTest,
    ::testing::Values(RefusalCase{"LevelsEmpty.json", "$.fields.levelsList: must not be empty"},
                      RefusalCase{"LevelsUnknownLevel.json",
                                  "$.fields.levelsList[1].levelName: names no scene of scenes/index.json"},
                      RefusalCase{"LevelsUnknownRepeat.json",
                                  "$.fields.repeatingLevelsList[1]: names no scene of scenes/index.json"},
                      RefusalCase{"DropChanceAboveOne.json", "$.fields.possibleDrop[1].DropChance: must be at most 1"},
                      RefusalCase{"DropAmountZero.json", "$.fields.possibleDrop[0].AmountMin: must be at least 1"}));

TEST_F(AuthoredFlowAssetsTest, AListOfIndexedScenesLoadsWithoutAWorldToo) {
    const Ref<LevelSequence> levels = AssetDatabase::Load<LevelSequence>("data/LevelsGood.json");
    ASSERT_TRUE(levels);
    ASSERT_EQ(levels->levelsList.size(), 2u);
    EXPECT_EQ(levels->levelsList[0].levelTitle, "A");
    EXPECT_EQ(levels->repeatingLevelsList, (std::vector<std::string>{"R1", "R2"}));
}

}  // namespace
}  // namespace sky
