#pragma once
// GameObject: a node of a scene. It owns its components and its children.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"

namespace sky {

class Scene;
class World;

class GameObject final : public Object {
public:
    // A new active object at the root of the active scene of the current world
    // (under `parent` when given).
    static GameObject& Create(std::string name = "GameObject", Transform* parent = nullptr);
    // A new object at the root of a given scene. A staged object runs no
    // hooks until World::ActivateLoadedObjects (used by loaders).
    static GameObject& CreateIn(Scene& scene, std::string name = "GameObject", bool staged = false);
    ~GameObject() override;

    Transform& transform() const { return *transform_; }
    Scene& scene() const { return *scene_; }
    World& world() const;

    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Destroy() was called on it (or an ancestor) and the frame has not ended.
    bool isDestroyPending() const {
        for (const GameObject* g = this; g; g = g->parent_)
            if (g->destroyPending_) return true;
        return false;
    }
    void SetActive(bool active);

    // Adds a component; on an active object its Awake and OnEnable run inside the call.
    template <class T>
    T& AddComponent() {
        auto c = CreateComponent<T>();
        T& ref = *c;
        AttachComponent(std::move(c));
        return ref;
    }
    Component& AddComponent(std::unique_ptr<Component> c) { return AttachComponent(std::move(c)); }

    template <class T> T* GetComponent() const;
    template <class T> void GetComponents(std::vector<T*>& out) const;
    template <class T> std::vector<T*> GetComponents() const { std::vector<T*> v; GetComponents(v); return v; }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> bool TryGetComponent(T*& out) const { out = GetComponent<T>(); return out != nullptr; }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Some component here (enabled or not) overrides a trigger / collision hook.
    bool receivesTriggers() const { return triggerReceivers_ > 0; }
    bool receivesCollisions() const { return collisionReceivers_ > 0; }
    // Grows whenever an object (in any world) changes layer or starts or stops
    // receiving contacts, so what physics finds from those can be cached.
    static std::uint64_t contactEpoch();
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    GameObject* parent() const { return parent_; }

    // Calls the method registered under `name` on every component that has one.
    // No receiver is not an error. Returns the number of receivers.
    int SendMessage(std::string_view name, const MessageArg& arg = {});

    // Lookups over all loaded scenes of the current world.
    static GameObject* Find(std::string_view name);  // active objects only
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class Transform;
    friend class Scene;
    friend class World;
    explicit GameObject(std::string name);

    Component& AttachComponent(std::unique_ptr<Component> c);
    void SetParentInternal(GameObject* newParent, Scene* newScene, int siblingIndex);
    void UpdateActiveInHierarchy(bool parentActive);
    // What the object's activity depends on above it: its parent's, or for a
    // root its scene (the template scene is never active).
    bool parentActiveInHierarchy() const;
    void ReplaceTransform(std::unique_ptr<Transform> t);
    void CountReceivers(const Component& c, int delta);

    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    int triggerReceivers_ = 0;
    int collisionReceivers_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    bool destroying_ = false;
};

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* p = dynamic_cast<T*>(c.get()); p && !c->isDestroyPending()) return p;
    return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
        if (auto* p = dynamic_cast<T*>(c.get()); p && !c->isDestroyPending()) out.push_back(p);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* p = GetComponent<T>()) return p;
    for (const auto& ch : children_)
        if (T* p = ch->GetComponentInChildren<T>(includeInactive)) return p;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents(out);
    for (const auto& ch : children_) ch->GetComponentsInChildren(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* g = this; g; g = g->parent_) {
        if (!includeInactive && !g->activeInHierarchy_) continue;
        if (T* p = g->GetComponent<T>()) return p;
    }
    return nullptr;
}

template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool i) const { return gameObject_->GetComponentInChildren<T>(i); }
template <class T> T* Component::GetComponentInParent(bool i) const { return gameObject_->GetComponentInParent<T>(i); }
template <class T> void Component::GetComponents(std::vector<T*>& out) const { gameObject_->GetComponents(out); }
template <class T> void Component::GetComponentsInChildren(std::vector<T*>& out, bool i) const { gameObject_->GetComponentsInChildren(out, i); }

// True when the object is of exactly class T (not a subclass).
template <class T, class U>
bool IsExactly(const U& o) { return typeid(o) == typeid(T); }

}  // namespace sky

#include "engine/core/WorldFind.h"
