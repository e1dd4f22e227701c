#pragma once
// Instantiate: copies of live objects and instances of prefabs.
//
// A copy of a live object is its tree written in the object format and built
// back: serialized fields are copied, references inside the tree point at
// the matching part of the copy, references outside it keep their target.
// The copy keeps the original's name. It goes to the active scene as a root
// (or under `parent`); when it is active, Awake and OnEnable run inside the
// call, after OnAfterLoad. An inactive original gives an inactive copy, with
// no hook run. Failures (an unregistered component class, a broken prefab)
// are logged and return null.
#include <string_view>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace sky {

class GameObject;
class Prefab;
class Transform;

namespace detail {
// Where a new copy goes. Without a pose: a copy of a live object keeps the
// original's world pose (a prefab its authored pose) unless it is parented
// with worldPositionStays false, which keeps the local pose instead.
struct Placement {
    Transform* parent = nullptr;
    bool worldPositionStays = false;
    bool hasPose = false;
    Vector3 position;
    Quaternion rotation;
};
GameObject* InstantiateObject(const GameObject& original, const Placement& where);
Component* InstantiateComponent(const Component& original, const Placement& where);
GameObject* InstantiatePrefab(const Prefab& prefab, const Placement& where);
GameObject* InstantiatePrefab(const Ref<Prefab>& prefab, const Placement& where);
GameObject* InstantiatePrefab(std::string_view path, const Placement& where);
inline Placement At(const Vector3& p, const Quaternion& r, Transform* parent = nullptr) {
    return Placement{parent, false, true, p, r};
}
inline Placement Under(Transform* parent, bool worldPositionStays) { return Placement{parent, worldPositionStays, false, {}, {}}; }
}  // namespace detail

// Copies of a live object.
inline GameObject* Instantiate(const GameObject& original) { return detail::InstantiateObject(original, {}); }
inline GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation) {
    return detail::InstantiateObject(original, detail::At(position, rotation));
}
inline GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                               Transform* parent) {
    return detail::InstantiateObject(original, detail::At(position, rotation, parent));
}
inline GameObject* Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays = false) {
    return detail::InstantiateObject(original, detail::Under(parent, worldPositionStays));
}

// Copies the component's object tree; returns the copy's matching component.
template <class T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(const T& original) {
    return dynamic_cast<T*>(detail::InstantiateComponent(original, {}));
}
template <class T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(const T& original, const Vector3& position, const Quaternion& rotation) {
    return dynamic_cast<T*>(detail::InstantiateComponent(original, detail::At(position, rotation)));
}
template <class T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(const T& original, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    return dynamic_cast<T*>(detail::InstantiateComponent(original, detail::At(position, rotation, parent)));
}
template <class T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(const T& original, Transform* parent, bool worldPositionStays = false) {
    return dynamic_cast<T*>(detail::InstantiateComponent(original, detail::Under(parent, worldPositionStays)));
}

// Instances of a prefab asset, by asset, handle or asset path.
inline GameObject* Instantiate(const Prefab& prefab) { return detail::InstantiatePrefab(prefab, {}); }
inline GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation) {
    return detail::InstantiatePrefab(prefab, detail::At(position, rotation));
}
inline GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                               Transform* parent) {
    return detail::InstantiatePrefab(prefab, detail::At(position, rotation, parent));
}
inline GameObject* Instantiate(const Prefab& prefab, Transform* parent, bool worldPositionStays = false) {
    return detail::InstantiatePrefab(prefab, detail::Under(parent, worldPositionStays));
}
inline GameObject* Instantiate(const Ref<Prefab>& prefab) { return detail::InstantiatePrefab(prefab, {}); }
inline GameObject* Instantiate(const Ref<Prefab>& prefab, const Vector3& position, const Quaternion& rotation) {
    return detail::InstantiatePrefab(prefab, detail::At(position, rotation));
}
inline GameObject* Instantiate(const Ref<Prefab>& prefab, const Vector3& position, const Quaternion& rotation,
                               Transform* parent) {
    return detail::InstantiatePrefab(prefab, detail::At(position, rotation, parent));
}
inline GameObject* Instantiate(const Ref<Prefab>& prefab, Transform* parent, bool worldPositionStays = false) {
    return detail::InstantiatePrefab(prefab, detail::Under(parent, worldPositionStays));
}
inline GameObject* Instantiate(std::string_view prefabPath) { return detail::InstantiatePrefab(prefabPath, {}); }
inline GameObject* Instantiate(std::string_view prefabPath, const Vector3& position, const Quaternion& rotation) {
    return detail::InstantiatePrefab(prefabPath, detail::At(position, rotation));
}
inline GameObject* Instantiate(std::string_view prefabPath, const Vector3& position, const Quaternion& rotation,
                               Transform* parent) {
    return detail::InstantiatePrefab(prefabPath, detail::At(position, rotation, parent));
}
inline GameObject* Instantiate(std::string_view prefabPath, Transform* parent, bool worldPositionStays = false) {
    return detail::InstantiatePrefab(prefabPath, detail::Under(parent, worldPositionStays));
}

}  // namespace sky
