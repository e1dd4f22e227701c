/*
 * Makes live copies of scene objects and prefabs. A scene object is first saved to a Json tree and
 * rebuilt from it, while a prefab is built directly; both give a staged root that runs no hooks
 * yet. Finish then poses and parents that root before waking it, so its hooks see the final
 * placement. Failures are logged and come back as null.
 */
#include "engine/core/Instantiate.h"

#include <algorithm>

#include "engine/core/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace sky::detail {
namespace {

Scene& TargetScene(World& world, const Placement& where) {
    if (where.parent) return where.parent->gameObject().scene();
    if (Scene* s = world.activeScene()) return *s;
    return world.CreateScene("Untitled");
}

// Poses, parents and activates a freshly built staged root. `original` is
// the transform a copy was made from (null for prefabs).
GameObject* Finish(World& world, GameObject& root, const StagedObjects& staged, const Placement& where,
                   const Transform* original) {
    Transform& t = root.transform();
    // Read before parking, which clears it; a root built inactive must stay inactive at the end.
    const bool active = root.activeSelf();
    // Parenting a staged root under an active object would wake it before
    // OnAfterLoad: park it inactive (no hook runs on a staged object) meanwhile.
    if (where.parent) root.SetActive(false);
    // Parent first, pose second: the pose is in world space, so setting it last makes it hold
    // under any parent. With an unrotated, unscaled parent at x = 10 and a pose at x = 12, the
    // local x becomes 2.
    if (where.hasPose) {
        if (where.parent) t.SetParent(where.parent, false);
        t.SetPosition(where.position);
        t.SetRotation(where.rotation);
    } else if (where.parent && !where.worldPositionStays) {
        t.SetParent(where.parent, false);
    } else {
        // The staged root has no parent yet, so its local values are world values. An original at
        // local x = 2 under a plain parent at x = 10 gives the copy 12, which SetParent(..., true)
        // then keeps. A prefab has no original, so its built values stand.
        if (original) {
            t.SetLocalPosition(original->position());
            t.SetLocalRotation(original->rotation());
            if (where.parent) t.SetLocalScale(original->lossyScale());
        }
        if (where.parent) t.SetParent(where.parent, true);
    }
    // Hooks run from here on and may destroy the root; the Ref then yields null instead of a
    // dangling pointer.
    Ref<GameObject> ref(&root);
    if (where.parent) {
        SceneLoader::RunAfterLoad(staged);
        if (ref && active) root.SetActive(true);
    } else {
        SceneLoader::Activate(world, staged);
    }
    return ref.Get();
}

int IndexOf(const GameObject& go, const Component& c) {
    const auto& list = go.components();
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

}  // namespace

GameObject* InstantiateObject(const GameObject& original, const Placement& where) {
    SaveContext save;
    Json tree;
    std::string error;
    if (!SceneLoader::SaveObject(original, save, tree, error)) {
        Log::Error("Instantiate \"{}\": {}", original.name(), error);
        return nullptr;
    }
    World& world = original.world();
    LoadContext load("copy of \"" + original.name() + "\"");
    load.SetExternals(save.externals());
    load.SkipChecks();
    StagedObjects staged;
    GameObject* root = SceneLoader::BuildObject(tree, TargetScene(world, where), load, staged);
    if (!root) {
        Log::Error("Instantiate \"{}\": {}", original.name(), load.ErrorText());
        return nullptr;
    }
    return Finish(world, *root, staged, where, &original.transform());
}

// Copies the whole object and picks the counterpart by position, which relies on the rebuilt
// object listing its components in the original's order. The result is null for an unattached
// component or when the copy fails.
Component* InstantiateComponent(const Component& original, const Placement& where) {
    if (!original.isAttached()) return nullptr;
    const GameObject& go = original.gameObject();
    const int index = IndexOf(go, original);
    GameObject* copy = InstantiateObject(go, where);
    if (!copy || index < 0 || index >= static_cast<int>(copy->components().size())) return nullptr;
    return copy->components()[static_cast<std::size_t>(index)].get();
}

GameObject* InstantiatePrefab(const Prefab& prefab, const Placement& where) {
    // A parent decides the world, so the copy lands beside it even when another world is current.
    World& world = where.parent ? where.parent->gameObject().world() : World::CurrentOrDie();
    StagedObjects staged;
    std::string error;
    GameObject* root = SceneLoader::BuildPrefab(prefab, TargetScene(world, where), staged, error);
    if (!root) {
        Log::Error("Instantiate: {}", error);
        return nullptr;
    }
    return Finish(world, *root, staged, where, nullptr);
}

GameObject* InstantiatePrefab(const Ref<Prefab>& prefab, const Placement& where) {
    if (!prefab) {
        Log::Error("Instantiate: the prefab reference is empty");
        return nullptr;
    }
    return InstantiatePrefab(*prefab, where);
}

GameObject* InstantiatePrefab(std::string_view path, const Placement& where) {
    std::string error;
    Prefab* prefab = AssetDatabase::TryLoad<Prefab>(path, error);
    if (!prefab) {
        Log::Error("Instantiate: {}", error);
        return nullptr;
    }
    return InstantiatePrefab(*prefab, where);
}

}  // namespace sky::detail
