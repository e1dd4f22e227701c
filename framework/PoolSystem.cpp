/*
 * Keeps returned objects in a queue per name and serves requests from them, building a copy when
 * none can be used. The pool held in g_instance has three records that must agree: the queues, the
 * list of parked game objects and the set of parked ids. Take removes an object from all three
 * before activating it; Park adds it to all three once it is detached and inactive. References
 * turn empty when a parked object is destroyed, so the code skips or sweeps them.
 */
#include "framework/PoolSystem.h"

#include <algorithm>

#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace sky {
namespace {
Ref<PoolSystem> g_instance;
}  // namespace

PoolSystem* PoolSystem::Instance() { return g_instance.Get(); }

PoolSystem& PoolSystem::Pool() {
    if (PoolSystem* p = g_instance.Get()) return *p;
    GameObject& go = GameObject::Create("PoolSystem");
    PoolSystem& created = go.AddComponent<PoolSystem>();
    // Covers the case where Awake has not claimed the slot during AddComponent.
    if (!g_instance) g_instance = Ref<PoolSystem>(&created);
    return *g_instance.Get();
}

void PoolSystem::LogNoTemplate(const Ref<Prefab>& prefab, const std::type_info& type) {
    if (!prefab) {
        Log::Error("PoolSystem: cannot take a copy: the prefab template names no prefab");
        return;
    }
    // A prefab that does not build has logged its error already.
    if (!PrefabTemplateStore::RootOf(prefab)) return;
    Log::Error("PoolSystem: cannot take a copy: {}", detail::CheckTemplateRoot(prefab, type).message);
}

void PoolSystem::Awake() {
    if (g_instance) return;
    g_instance = Ref<PoolSystem>(this);
    world().DontDestroyOnLoad(gameObject());
}

std::size_t PoolSystem::ParkedCount(const std::string& poolName) const {
    auto it = pool.find(poolName);
    if (it == pool.end()) return 0;
    return static_cast<std::size_t>(std::count_if(it->second.begin(), it->second.end(),
                                                  [](const Ref<Component>& r) { return static_cast<bool>(r); }));
}

std::size_t PoolSystem::ParkedCount() const {
    return static_cast<std::size_t>(
        std::count_if(poolGOs.begin(), poolGOs.end(), [](const Ref<GameObject>& r) { return static_cast<bool>(r); }));
}

void PoolSystem::RemoveParkedObject(const GameObject& go) {
    auto it = std::find_if(poolGOs.begin(), poolGOs.end(), [&](const Ref<GameObject>& r) { return r.Get() == &go; });
    if (it != poolGOs.end()) poolGOs.erase(it);
}

Component* PoolSystem::Take(const Component& prefab, const std::string& poolName, bool (*fits)(Component*)) {
    auto& queue = pool[poolName];
    Component* obj = nullptr;
    while (!queue.empty() && !obj) {
        Ref<Component> r = queue.front();
        queue.pop_front();
        Component* c = r.Get();
        if (!c) continue;  // destroyed while parked (its scene went away)
        if (!fits(c)) {
            // Parked under this name by another class: leave it parked.
            queue.push_back(r);
            // Ending the search here keeps the loop from circling through misfits; a new copy is
            // made instead.
            break;
        }
        obj = c;
        // Cleared before activation, so an enable hook that returns the object parks it again
        // instead of being stopped by the check in Park.
        parked.erase(c->GetInstanceID());
        RemoveParkedObject(c->gameObject());
    }
    if (!obj) {
        obj = detail::InstantiateComponent(prefab, {});
        if (!obj) return nullptr;
        // A new copy is switched off first, so it goes through the same activation below as a
        // parked one.
        obj->gameObject().SetActive(false);
    }
    Ref<Component> guard(obj);
    obj->gameObject().SetActive(true);
    // An enable hook may have destroyed the object, and the raw pointer would then dangle.
    if (!guard) return nullptr;
    if (auto* pooled = dynamic_cast<IPooledObject*>(obj)) pooled->SetName(poolName);
    return obj;
}

void PoolSystem::Place(Component& obj, const Vector3& position, const Vector3& scale, Transform* parent) {
    Transform& t = obj.transform();
    // The parent comes first: keeping the world pose can rewrite the local scale, which would undo
    // a scale set earlier.
    if (parent) t.SetParent(parent, true);
    t.SetPosition(position);
    t.SetLocalScale(scale);
}

void PoolSystem::ReturnToPool(IPooledObject* obj) {
    auto* c = dynamic_cast<Component*>(obj);
    // An object going down with its tree dies with it: parking would lift it
    // out of the tree being destroyed (a world's teardown would never end).
    if (!c || !c->isAttached() || c->isDestroyPending() || c->gameObject().isDestroyPending()) return;
    Pool().Park(*c);
}

void PoolSystem::Park(Component& obj) {
    // Queueing the same object twice would hand it to two takers.
    if (parked.contains(obj.GetInstanceID())) return;
    Ref<Component> guard(&obj);
    GameObject& go = obj.gameObject();
    go.transform().SetParent(nullptr, true);
    if (!guard) return;
    go.SetActive(false);
    if (!guard) return;
    const std::string name = dynamic_cast<IPooledObject&>(obj).GetName();
    // Sweeps out objects destroyed while parked, so the list does not grow with dead entries.
    std::erase_if(poolGOs, [](const Ref<GameObject>& r) { return !r; });
    poolGOs.emplace_back(&go);
    pool[name].emplace_back(&obj);
    parked.insert(obj.GetInstanceID());
}

void PoolSystem::ResetPools() {
    PoolSystem* p = Instance();
    if (!p) return;
    // A copy, so the loop holds even if destroying an object changes the pool's own list.
    const std::vector<Ref<GameObject>> doomed = p->poolGOs;
    for (const auto& r : doomed)
        if (GameObject* go = r.Get()) Destroy(go);
    p->poolGOs.clear();
    for (auto& [name, queue] : p->pool) queue.clear();
    p->parked.clear();
}

}  // namespace sky
