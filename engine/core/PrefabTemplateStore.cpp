/*
 * Builds each prefab once into the world's template scene and hands out that root on later
 * requests. Results are cached by the prefab's instance id, failures included, and entries of
 * unloaded prefabs are swept out whenever a new build is due.
 */
#include "engine/core/PrefabTemplateStore.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/log/Log.h"

namespace sky {

GameObject* PrefabTemplateStore::Get(const Prefab& prefab, std::string& error) {
    auto it = entries_.find(prefab.GetInstanceID());
    if (it != entries_.end()) {
        Entry& e = it->second;
        // A failed build is remembered: later calls return the same error without trying again.
        if (!e.error.empty()) {
            error = e.error;
            return nullptr;
        }
        if (GameObject* root = e.root.Get()) return root;
        entries_.erase(it);  // destroyed by hand: build it again
    }
    DropUnloaded();
    Entry e;
    e.prefab = Ref<Prefab>(const_cast<Prefab*>(&prefab));
    StagedObjects staged;
    GameObject* root = SceneLoader::BuildPrefab(prefab, world_.templateScene(), staged, e.error);
    if (root) {
        // Inactive, so copies of it are inactive too and wake only when taken.
        root->SetActive(false);
        // Runs after the root is made inactive, so the hooks already see an inactive template.
        SceneLoader::RunAfterLoad(staged);
        e.root = Ref<GameObject>(root);
    }
    error = e.error;
    entries_.emplace(prefab.GetInstanceID(), std::move(e));
    return root;
}

GameObject* PrefabTemplateStore::Get(const Prefab& prefab) {
    std::string error;
    GameObject* root = Get(prefab, error);
    if (!root) {
        // The call above stored an entry for the failure, so this finds it, and its flag keeps the
        // error from being logged again.
        Entry& e = entries_[prefab.GetInstanceID()];
        if (!e.logged) Log::Error("prefab template: {}", error);
        e.logged = true;
    }
    return root;
}

GameObject* PrefabTemplateStore::RootOf(const Ref<Prefab>& prefab) {
    const Prefab* p = prefab.Get();
    World* world = World::Current();
    if (!p || !world) return nullptr;
    return world->System<PrefabTemplateStore>().Get(*p);
}

bool PrefabTemplateStore::IsTemplate(const GameObject& go) { return go.scene().holdsTemplates(); }

void PrefabTemplateStore::DropUnloaded() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // The handle turns empty once the prefab is destroyed. Since instance ids are not reused,
        // no later prefab could reach this entry.
        if (it->second.prefab) {
            ++it;
            continue;
        }
        if (GameObject* root = it->second.root.Get()) world_.DestroyImmediate(root);
        it = entries_.erase(it);
    }
}

}  // namespace sky
