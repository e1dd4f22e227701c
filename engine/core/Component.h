#pragma once
// Component: a part of a GameObject. The engine calls its hooks; a class
// overrides the hooks it needs (as public or protected members) and only
// those are dispatched each frame.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace sky {

class GameObject;
class Transform;
class Collider;
class Collision;
class World;

namespace hook {
enum : std::uint32_t { FixedUpdate = 1u << 0, Update = 1u << 1, LateUpdate = 1u << 2 };
// Contact receivers: any of OnTriggerEnter/Stay/Exit, any of OnCollisionEnter/Stay/Exit.
enum : std::uint32_t { Triggers = 1u << 8, Collisions = 1u << 9 };
}

class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    bool isAttached() const { return gameObject_ != nullptr; }
    Transform& transform() const;
    World& world() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    // Behaviours can be switched off; other components are always enabled.
    virtual bool enabledSelf() const { return true; }
    bool isActiveAndEnabled() const;
    // Destroy() was called and the end of the frame has not come yet.
    bool isDestroyPending() const { return destroyPending_; }

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> void GetComponents(std::vector<T*>& out) const;
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

    std::uint32_t hookMask() const { return hooks_; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    // After the component's fields were read from a scene, prefab or copy.
    virtual void OnAfterLoad() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnAnimatorIK(int) {}
    virtual void OnRectTransformDimensionsChange() {}

private:
    friend class GameObject;
    friend class World;
    friend class HookAccess;
    template <class T> friend struct HookProbe;

    GameObject* gameObject_ = nullptr;
    std::uint32_t hooks_ = 0;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
    bool startQueued_ = false;
    bool inHookLists_ = false;  // registered for its per-frame hooks
    bool destroyPending_ = false;
};

// Which per-frame and contact hooks T overrides, found at compile time.
template <class T>
struct HookProbe : T {
    static constexpr std::uint32_t Mask() {
        using Plain = void (Component::*)();
        using OnTrigger = void (Component::*)(Collider&);
        using OnCollision = void (Component::*)(const Collision&);
        std::uint32_t m = 0;
        if constexpr (!std::is_same_v<decltype(&HookProbe::FixedUpdate), Plain>) m |= hook::FixedUpdate;
        if constexpr (!std::is_same_v<decltype(&HookProbe::Update), Plain>) m |= hook::Update;
        if constexpr (!std::is_same_v<decltype(&HookProbe::LateUpdate), Plain>) m |= hook::LateUpdate;
        if constexpr (!std::is_same_v<decltype(&HookProbe::OnTriggerEnter), OnTrigger> ||
                      !std::is_same_v<decltype(&HookProbe::OnTriggerStay), OnTrigger> ||
                      !std::is_same_v<decltype(&HookProbe::OnTriggerExit), OnTrigger>)
            m |= hook::Triggers;
        if constexpr (!std::is_same_v<decltype(&HookProbe::OnCollisionEnter), OnCollision> ||
                      !std::is_same_v<decltype(&HookProbe::OnCollisionStay), OnCollision> ||
                      !std::is_same_v<decltype(&HookProbe::OnCollisionExit), OnCollision>)
            m |= hook::Collisions;
        return m;
    }
};

// Engine-side access to the protected hooks (contacts, animation, UI layout).
class HookAccess {
public:
    static void SetHookMask(Component& c, std::uint32_t mask) { c.hooks_ = mask; }
    static void TriggerEnter(Component& c, Collider& o) { c.OnTriggerEnter(o); }
    static void TriggerStay(Component& c, Collider& o) { c.OnTriggerStay(o); }
    static void TriggerExit(Component& c, Collider& o) { c.OnTriggerExit(o); }
    static void CollisionEnter(Component& c, const Collision& o) { c.OnCollisionEnter(o); }
    static void CollisionStay(Component& c, const Collision& o) { c.OnCollisionStay(o); }
    static void CollisionExit(Component& c, const Collision& o) { c.OnCollisionExit(o); }
    static void AnimatorIK(Component& c, int layer) { c.OnAnimatorIK(layer); }
    static void RectDimensionsChanged(Component& c) { c.OnRectTransformDimensionsChange(); }
    static void AfterLoad(Component& c) { c.OnAfterLoad(); }
};

template <class T>
std::unique_ptr<T> CreateComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>();
    HookAccess::SetHookMask(*c, HookProbe<T>::Mask());
    return c;
}

}  // namespace sky
