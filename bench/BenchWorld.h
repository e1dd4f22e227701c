#pragma once
// A world of a benchmark's own on the shipped assets: the game's types,
// assets/ as the asset root with its input axes and layer table, an
// in-memory preference store and a fresh services registry; all put back
// when it goes. Helpers add the pieces most benchmark worlds share.
#include <filesystem>
#include <memory>

#include "app/GameApp.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/PoolSystem.h"
#include "framework/SystemsManager.h"

namespace sky::bench {

inline const std::filesystem::path kAssets = std::filesystem::path(SKYCASTER_SOURCE_DIR) / "assets";

class BenchWorld {
public:
    explicit BenchWorld(float frameDelta) : previousRoot_(AssetDatabase::root()) {
        RegisterAllTypes();
        AssetDatabase::SetRoot(kAssets);
        InputSystem::SetDefaultAxesFile(kAssets / "input/axes.json");
        PhysicsLayers::Global().LoadFile((kAssets / "physics/layers.json").string());
        PlayerPrefs::OpenInMemory();
        SystemsManager::ResetRegistry();
        world = std::make_unique<World>();
        world->SetFrameDelta(frameDelta);
    }
    ~BenchWorld() {
        world.reset();
        SystemsManager::ResetRegistry();
        PlayerPrefs::Close();
        AssetDatabase::UnloadAll();
        AssetDatabase::SetRoot(previousRoot_);
    }
    BenchWorld(const BenchWorld&) = delete;
    BenchWorld& operator=(const BenchWorld&) = delete;

    // The pool and a ground box `width` metres square, its top at y = 0.
    static void PoolAndGround(float width) {
        GameObject::Create("Pool").AddComponent<PoolSystem>();
        GameObject& ground = GameObject::Create("Ground");
        ground.SetLayer(LayerMask::NameToLayer("Ground"));
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>().SetSize({width, 1, width});
    }
    // The hero's object: "Hero", tagged Player, on the Player layer.
    static GameObject& HeroObject() {
        GameObject& hero = GameObject::Create("Hero");
        hero.SetTag("Player");
        hero.SetLayer(LayerMask::NameToLayer("Player"));
        return hero;
    }
    // The services registry's object, made last so it finds the services.
    static void Services() { GameObject::Create("SystemsManager").AddComponent<SystemsManager>(); }

    std::unique_ptr<World> world;

private:
    std::filesystem::path previousRoot_;
};

}  // namespace sky::bench
