/*
 * Builds a UI scene through the loader, gives its fake game controller a hero, steps one frame and
 * tells the hub that loading is over. A benchmark then works on the world, hub and game it
 * exposes. The stores and registries it sets up are global, so two of these must not be alive at
 * once.
 */
#pragma once
// The shipped main canvas (tests/ui/fixtures/MainCanvasScene.json, or
// another scene that holds it) in a world at 60 frames a second with its
// recording service fakes, an in-memory preference store and a hero, past
// the end of a level load.
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/core/WorldFind.h"
#include "engine/input/InputSystem.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/UISystem.h"
#include "framework/SystemsManager.h"
#include "tests/support/FakeGameController.h"
#include "tests/support/TestPlayerController.h"
#include "tests/support/UiTestTypes.h"
#include "ui/GameUIController.h"

namespace sky::bench {

// Resolves against the source tree, so the working directory does not matter; an absolute path
// would replace the root.
inline std::filesystem::path Source(const std::string& relative) {
    return std::filesystem::path(SKYCASTER_SOURCE_DIR) / relative;
}

class MainCanvasBench {
public:
    explicit MainCanvasBench(const Vector3& heroAt = Vector3(0, 0, 0),
                             const std::string& path = "tests/ui/fixtures/MainCanvasScene.json") {
        test::RegisterUiTestTypes();
        PlayerPrefs::OpenInMemory();
        SystemsManager::ResetRegistry();
        AssetDatabase::SetRoot(Source("assets"));
        InputSystem::SetDefaultAxesFile(Source("assets/input/axes.json"));

        world = std::make_unique<World>();
        world->SetFrameDelta(1.0f / 60.0f);
        world->System<UISystem>().SetScreenSizeOverride(1920, 1080);
        std::ifstream in(Source(path));
        StagedObjects staged;
        std::string error;
        Scene* scene = SceneLoader::BuildSceneDocument(*world, Json::parse(in), path, "LoadingScene", staged, error);
        if (!scene) throw std::runtime_error(error);
        world->SetActiveScene(*scene);
        // Building only stages the objects; they are activated once their scene is the active one.
        SceneLoader::Activate(*world, staged);
        // Both are used below without a null test, so another scene given as the path must hold
        // one of each.
        hub = world->FindObjectOfType<GameUIController>(true);
        game = world->FindObjectOfType<test::FakeGameController>(true);

        GameObject& heroObject = GameObject::Create("Hero");
        heroObject.transform().SetPosition(heroAt);
        // Set before the step, so that the first frame already finds a hero.
        game->hero = Ref<PlayerController>(&heroObject.AddComponent<test::TestPlayerController>());
        world->Step();
        hub->OnLoadingFinished();
    }
    ~MainCanvasBench() {
        // The world goes first, while the registry, preferences and assets its objects may use are
        // still there.
        world.reset();
        SystemsManager::ResetRegistry();
        PlayerPrefs::Close();
        AssetDatabase::UnloadAll();
    }
    MainCanvasBench(const MainCanvasBench&) = delete;
    MainCanvasBench& operator=(const MainCanvasBench&) = delete;

    std::unique_ptr<World> world;
    // Owned by the world, like the game controller; neither pointer may be used after the world is
    // reset.
    GameUIController* hub = nullptr;
    test::FakeGameController* game = nullptr;
};

}  // namespace sky::bench
