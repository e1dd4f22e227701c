#pragma once
// Builds objects from the scene and prefab JSON formats (docs/content.md) and
// writes live object trees back in the object format (for Instantiate).
// Everything is built staged: no hook runs until Activate, and a failed build
// destroys what it made (none of its hooks ever ran), so nothing is ever
// half-loaded.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/LoadContext.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace sky {

class Component;
class GameObject;
class Prefab;
class Scene;
class World;

// Objects of one build, waiting for activation.
struct StagedObjects {
    std::vector<GameObject*> roots;          // staged roots of the scene, authored order
    std::vector<Ref<Component>> components;  // components read from the file, authored order
};

class SceneLoader {
public:
    // Builds every object of a scene document as staged roots of `scene`.
    // False on failure, with the error in ctx and nothing left behind.
    static bool BuildScene(const Json& doc, Scene& scene, LoadContext& ctx, StagedObjects& out);
    // Builds one object tree (plain object entry or prefab instance entry) as
    // a staged root of `scene` and resolves its references. Null on failure.
    static GameObject* BuildObject(const Json& object, Scene& scene, LoadContext& ctx, StagedObjects& out);
    // Builds an instance of a prefab (its ids are private to it). Null on failure.
    static GameObject* BuildPrefab(const Prefab& prefab, Scene& scene, StagedObjects& out, std::string& error);

    // OnAfterLoad on every loaded component, in authored order.
    static void RunAfterLoad(const StagedObjects& staged);
    // RunAfterLoad, then Awake and OnEnable per active component in authored order.
    static void Activate(World& world, const StagedObjects& staged);
    // Destroys staged objects (no hook runs: none ever did).
    static void Discard(StagedObjects& staged);

    // Reads the scene file at asset path `path` into a new scene of `world`,
    // staged. Null on failure: the world is as before and `error` says why.
    static Scene* BuildSceneFile(World& world, std::string_view path, std::string sceneName, StagedObjects& out,
                                 std::string& error);
    // Same from a document already read from `path`.
    static Scene* BuildSceneDocument(World& world, const Json& doc, std::string_view path, std::string sceneName,
                                     StagedObjects& out, std::string& error);
    // BuildSceneFile, then Activate.
    static Scene* LoadSceneFile(World& world, std::string_view path, std::string sceneName, std::string& error);

    // Writes a live object tree in the object format: references inside the
    // tree by local id, data assets and prefabs by path, anything else as a
    // live reference to the same target. False when a component's class is
    // not registered.
    static bool SaveObject(const GameObject& root, SaveContext& ctx, Json& out, std::string& error);
};

}  // namespace sky
