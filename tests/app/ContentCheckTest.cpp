// Every shipped scene, prefab and data asset loads with all it refers to,
// and every scene that the level list, the cheat panel or a portal names is
// in the index; the check itself names the file and JSON path of a fault.
#include <gtest/gtest.h>

#include <algorithm>

#include "flow/CheatController.h"
#include "flow/LevelSequence.h"
#include "tests/app/ContentCheck.h"
#include "tests/app/ShippedAssetsTestSupport.h"

namespace sky::test {
namespace {

// Puts each message on a line of its own, so a failed check prints the whole list. No messages
// give an empty string.
std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

class ContentCheckTest : public ShippedAssetsTest {};

TEST_F(ContentCheckTest, ShippedContentHasNoFault) {
    const std::vector<std::string> faults = ContentFaults();
    EXPECT_TRUE(faults.empty()) << Joined(faults);
}

TEST_F(ContentCheckTest, IndexAndLevelListHoldTheGamesScenes) {
    // Entries stay in the order the index holds them, because the check on the front element below
    // depends on it.
    std::vector<std::string> index;
    {
        // The world is needed only to read the index. The names are copied out as strings, so they
        // stay valid after the block destroys it.
        World w;
        for (const SceneIndexEntry& e : w.System<SceneManager>().sceneIndex()) index.push_back(e.name);
    }
    ASSERT_FALSE(index.empty());
    EXPECT_EQ(index.front(), "Consent");
    auto indexed = [&index](std::string_view name) {
        return std::find(index.begin(), index.end(), name) != index.end();
    };

    Ref<LevelSequence> levels = AssetDatabase::Load<LevelSequence>("data/flow/Levels.json");
    ASSERT_TRUE(levels);
    std::vector<std::string> names;
    for (const auto& level : levels->levelsList) names.push_back(level.levelName);
    // Compares order as well as content: the same three levels in another order fail.
    EXPECT_EQ(names, (std::vector<std::string>{"Start_Scene", "Hub_Scene_New", "Extraction_Scene_1"}));
    EXPECT_EQ(levels->repeatingLevelsList, std::vector<std::string>{"Hub_Scene_New"});
    // The key repeatingLevelsList neither contains "scene" nor ends in "levelName", so NamesAScene
    // rejects it and the walk by key does not look its strings up. This loop does so directly.
    for (const std::string& name : levels->repeatingLevelsList) EXPECT_TRUE(indexed(name)) << name;

    // The helper level is reached from the cheat panel only.
    for (std::string_view name : {CheatController::HubLevelName, CheatController::ExtractionLevelName,
                                  CheatController::HelperLevelName})
        EXPECT_TRUE(indexed(name)) << name;
    EXPECT_EQ(std::count(names.begin(), names.end(), std::string(CheatController::HelperLevelName)), 0);
}

// A small asset root with one fault of each kind the check must catch.
TEST_F(ContentCheckTest, NamesTheFileAndPathOfEachFault) {
    // ContentFaults reads the root from AssetDatabase when it is called, so both lines must
    // precede it. Unloading comes first so that assets loaded under the shipped root do not stand
    // in for the fixture's.
    AssetDatabase::UnloadAll();
    AssetDatabase::SetRoot(std::filesystem::path(SKYCASTER_SOURCE_DIR) / "tests/app/fixtures/content");
    const std::vector<std::string> faults = ContentFaults();
    const std::string all = Joined(faults);
    // `what` is only printed on failure; `file` and `fragment` are what the search looks for.
    struct Expected {
        const char* what;
        const char* file;
        const char* fragment;
    };
    // Gate.json is listed twice for the same field: the walk over scene names reports the unknown
    // scene, then loading the prefab reports the unknown field. Their fragments therefore include
    // message text, as the path alone would not tell them apart.
    const Expected expected[] = {
        {"a prefab instance whose prefab is missing", "scenes/Yard.json", "$.objects[1]"},
        {"a scene file left out of the index", "scenes/Orphan.json", "not listed in scenes/index.json"},
        {"a portal naming a scene that does not exist", "prefabs/Gate.json",
         "$.components[0].fields.nextSceneName: names no scene of the index: \"Nowhere\""},
        {"a prefab with a field its component does not have", "prefabs/Gate.json",
         "$.components[0].fields.nextSceneName: unknown field"},
        {"a level list naming a scene that does not exist", "data/Levels.json", "$.fields.repeatingLevelsList[1]"},
    };
    // Faults beyond the table do not fail this loop; only a missing one does.
    for (const Expected& e : expected) {
        const bool found = std::any_of(faults.begin(), faults.end(), [&e](const std::string& f) {
            // Both parts must be in one message, or the file of one fault could pair with the path
            // of another.
            return f.find(e.file) != std::string::npos && f.find(e.fragment) != std::string::npos;
        });
        EXPECT_TRUE(found) << e.what << "\n" << all;
    }
    // The colon matters: the orphan's message ends in "scenes/index.json" without one and is
    // allowed, while a fault reported against the index itself would match.
    for (const std::string& f : faults) EXPECT_EQ(f.find("scenes/index.json:"), std::string::npos) << f;
}

TEST(SceneNameKeysTest, KeysThatNameAScene) {
    struct Case {
        const char* key;
        bool namesAScene;
    };
    // "SceneToLoad" matches only because the key is lowercased first. "targetLevelName" has 15
    // characters, so its last 9 are compared from offset 6. "name" has 4, fewer than the 9 of
    // "levelname", and must be turned down before that offset is computed, as 4 - 9 would wrap
    // around.
    const Case cases[] = {{"sceneName", true},   {"nextSceneName", true}, {"SceneToLoad", true},
                          {"levelName", true},   {"targetLevelName", true}, {"levelTitle", false},
                          {"levelNumber", false}, {"name", false}};
    for (const Case& c : cases) EXPECT_EQ(NamesAScene(c.key), c.namesAScene) << c.key;
}

}  // namespace
}  // namespace sky::test
