/*
 * Gathers the scene names from a throwaway world's index, then gives each scene a world of its
 * own, so nothing one scene leaves in its world reaches the next. A scene passes when it loads,
 * has root objects and runs 30 frames without an error-level log line.
 */
#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"

namespace sky {
namespace {

// Every scene the index lists loads with the game's types, runs a few
// frames, and logs no error.
TEST(ShippedScenesTest, EverySceneOfTheIndexLoadsAndRuns) {
    RegisterAllTypes();
    const auto previous = AssetDatabase::root();
    AssetDatabase::SetRoot(std::string(SKYCASTER_SOURCE_DIR) + "/assets");
    InputSystem::SetDefaultAxesFile(std::string(SKYCASTER_SOURCE_DIR) + "/assets/input/axes.json");
    std::vector<std::string> names;
    {
        World w;
        for (const auto& e : w.System<SceneManager>().sceneIndex()) names.push_back(e.name);
    }
    // With no names the loop below would check nothing and the test would still pass.
    ASSERT_FALSE(names.empty());
    for (const auto& name : names) {
        // Opened before the world, so messages logged while the world is built and the scene loads
        // count too.
        LogCapture log;
        World w;
        SceneManager& sm = w.System<SceneManager>();
        Scene* s = sm.LoadScene(name);
        ASSERT_NE(s, nullptr) << name << ": " << sm.lastError();
        EXPECT_FALSE(s->roots().empty()) << name;
        w.StepFrames(30);
        EXPECT_EQ(log.Count(LogLevel::Error), 0u) << name << ": " << (log.Lines().empty() ? "" : log.Lines().front().text);
    }
    AssetDatabase::SetRoot(previous);
}

}  // namespace
}  // namespace sky
