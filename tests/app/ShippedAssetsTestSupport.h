#pragma once
// Tests on the shipped scenes and assets in a world of the test's own: the
// game's types, assets/ as the asset root with its input axes and layer
// table, an in-memory preference store and a fresh registry; fixture levels
// added beside the loaded scenes.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/JsonReader.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/core/WorldFind.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/storage/JsonRecord.h"
#include "engine/storage/PlayerPrefs.h"
#include "flow/GameController.h"
#include "flow/PlayerSaves.h"
#include "framework/SystemsManager.h"
#include "hero/PlayerController.h"
#include "services/ConsentStatus.h"

namespace sky::test {

class ShippedAssetsTest : public ::testing::Test {
protected:
    static inline const std::filesystem::path kAssets = std::filesystem::path(SKYCASTER_SOURCE_DIR) / "assets";

    void SetUp() override {
        RegisterAllTypes();
        previousRoot = AssetDatabase::root();
        AssetDatabase::SetRoot(kAssets);
        InputSystem::SetDefaultAxesFile(kAssets / "input/axes.json");
        PhysicsLayers::Global().LoadFile((kAssets / "physics/layers.json").string());
        PlayerPrefs::OpenInMemory();
        SystemsManager::ResetRegistry();
        ConsentStatus::ResetForTesting();
    }
    void TearDown() override {
        SystemsManager::ResetRegistry();
        PlayerPrefs::Close();
        AssetDatabase::UnloadAll();
        AssetDatabase::SetRoot(previousRoot);
    }

    // A stored game past the skin selector (level 1) whose intro has played:
    // the services scene then loads straight into the hub.
    static void StorePastTheStartScene() {
        PlayerSaves saves;
        saves.currentLevelNumber = 1;
        PlayerPrefs::SetString("playerSaves", ToJson(saves));
        PlayerPrefs::SetInt("PlayedIntroKey", 1);
    }

    // "LoadingScene" in a new world on a 60 Hz frame, stepped until the hub
    // is up with the hero taking input; null when it is not within 1,500
    // frames. Store a game past the start scene first.
    static std::unique_ptr<World> LoadTheHub() {
        auto world = std::make_unique<World>();
        world->SetFrameDelta(1.0f / 60.0f);
        if (!world->System<SceneManager>().LoadScene("LoadingScene")) return nullptr;
        auto up = [&] {
            const GameController* game = world->FindObjectOfType<GameController>();
            const PlayerController* hero = world->FindObjectOfType<PlayerController>();
            return game && game->GetCurrentLevelName() == "Hub_Scene_New" && !game->IsLevelLoadingStarted() && hero &&
                   hero->AreInputsActive();
        };
        for (int i = 0; i < 1500 && !up(); ++i) world->Step();
        if (!up()) return nullptr;
        return world;
    }

    // Runs "LoadingScene" at 50 Hz until the hub is the loaded level with its
    // hero (who may be hidden by an intro); the game controller, or nullptr
    // when the hub did not come within 30 s.
    static GameController* RunToHub(World& world) {
        world.SetFrameDelta(1.0f / 50.0f);
        if (!world.System<SceneManager>().LoadScene("LoadingScene")) return nullptr;
        for (int i = 0; i < 1500; ++i) {
            world.Step();
            GameController* game = world.FindObjectOfType<GameController>();
            if (game && !game->IsLevelLoadingStarted() && game->GetCurrentLevelName() == "Hub_Scene_New" &&
                world.FindObjectOfType<PlayerController>(true))
                return game;
        }
        return nullptr;
    }

    // Puts the hero at `to`, at rest.
    static void Teleport(PlayerController& hero, const Vector3& to) {
        hero.transform().SetPosition(to);
        if (Rigidbody* body = hero.GetComponent<Rigidbody>()) body->SetVelocity(Vector3::zero());
    }

    // Builds a fixture level (a path below the source tree) and activates it
    // beside the loaded scenes; "" when it loaded, else the load error.
    static std::string AddFixtureLevel(World& world, const std::string& path, const std::string& sceneName) {
        Json doc;
        std::string error;
        if (!ReadJsonFile(std::filesystem::path(SKYCASTER_SOURCE_DIR) / path, path, doc, error)) return error;
        StagedObjects staged;
        if (!SceneLoader::BuildSceneDocument(world, doc, path, sceneName, staged, error)) return error;
        SceneLoader::Activate(world, staged);
        return {};
    }

private:
    std::filesystem::path previousRoot;
};

}  // namespace sky::test
