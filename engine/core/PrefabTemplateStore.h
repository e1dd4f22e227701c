#pragma once
// One template instance per prefab and world: the prefab built once into the
// world's template scene and kept for the world's life, so its components
// can be read (a weapon's numbers from its projectile) and copied (the pool's
// copies) without a copy being placed anywhere.
//
// A template is fully built (its fields read, references resolved,
// OnAfterLoad run) but never activated: its root is inactive and the
// template scene is never active, so Awake, OnEnable, Start, the per-frame
// hooks, contacts, OnDisable and OnDestroy never run in it. It lives outside
// every scene: scene loads and unloads leave it alone and no scene search
// (Find, FindObjectsOfType with inactive objects included) sees it.
// Templates are read-only by convention: a change would reach later copies.
#include <string>
#include <unordered_map>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace sky {

class GameObject;
class Prefab;

class PrefabTemplateStore : public WorldSystem {
public:
    explicit PrefabTemplateStore(World& world) : world_(world) {}

    // The root of the prefab's template in this world, built on first use.
    // Null when the prefab does not build; the error (file and JSON path) is
    // set, and logged once per prefab by the logging form.
    GameObject* Get(const Prefab& prefab, std::string& error);
    GameObject* Get(const Prefab& prefab);
    // Same for a handle, in the current world; null for an empty handle or
    // when no world exists.
    static GameObject* RootOf(const Ref<Prefab>& prefab);

    // True for objects of a template (they belong to the template scene).
    static bool IsTemplate(const GameObject& go);

private:
    struct Entry {
        Ref<Prefab> prefab;
        Ref<GameObject> root;
        std::string error;  // set when the prefab did not build
        bool logged = false;
    };
    // Forgets templates of prefabs that were unloaded, destroying their objects.
    void DropUnloaded();

    World& world_;
    std::unordered_map<InstanceId, Entry> entries_;  // by the prefab's instance id
};

}  // namespace sky
