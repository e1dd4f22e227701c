// "LoadingScene" as the game starts it for a player past the skin selector
// and the intro: the loading screen covers the canvas with its bar and label
// while the hub loads, then goes, leaving the level's HUD with the hero found.
#include <gtest/gtest.h>

#include "bots/RegisterBotsTypes.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/storage/JsonRecord.h"
#include "engine/ui/Image.h"
#include "flow/PlayerSaves.h"
#include "flow/RegisterFlowTypes.h"
#include "tests/ui/HubTestSupport.h"
#include "world/RegisterWorldTypes.h"

namespace sky::test {
namespace {

class LoadingSceneRun : public HubTest {};

TEST_F(LoadingSceneRun, TheLoadingScreenShowsItsProgressAndIsGoneOnceTheLevelRuns) {
    TypeRegistry& r = TypeRegistry::Global();
    RegisterPhysicsTypes(r);
    RegisterNavTypes(r);
    RegisterFlowTypes(r);
    RegisterBotsTypes(r);
    RegisterWorldTypes(r);
    PhysicsLayers::Global().LoadFile(SourcePath("assets/physics/layers.json").string());
    world->SetFrameDelta(1.0f / 60.0f);
    PlayerSaves saves;
    saves.currentLevelNumber = 1;
    PlayerPrefs::SetString("playerSaves", ToJson(saves));
    PlayerPrefs::SetInt("PlayedIntroKey", 1);
    ASSERT_NE(world->System<SceneManager>().LoadScene("LoadingScene"), nullptr);
    hub = world->FindObjectOfType<GameUIController>(true);
    ASSERT_NE(hub, nullptr);

    Step(72);  // 1.2 s at 60 frames a second
    ASSERT_TRUE(Shown("LoadingScreen"));
    const float fill = Find("LoadingScreen/Bar/Fill").GetComponent<Image>()->fillAmount();
    EXPECT_GT(fill, 0.0f);
    EXPECT_LT(fill, 1.0f);
    EXPECT_EQ(TextOf("LoadingScreen/Label").rfind("Loading...", 0), 0u) << TextOf("LoadingScreen/Label");
    EXPECT_NE(TextOf("LoadingScreen/Label"), "Loading...0%");

    Step(408);  // 8 s in all
    EXPECT_FALSE(Shown("LoadingScreen"));
    EXPECT_TRUE(hub->hero());
    for (const char* shown : {"Controls", "Aim", "HealthPanel", "Gems", "Stars", "ScreenButtons/SettingsButton"})
        EXPECT_TRUE(Shown(shown)) << shown;
}

}  // namespace
}  // namespace sky::test
