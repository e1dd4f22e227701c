#pragma once
// The object pool: short-lived objects go back to a queue per pool name
// (the template's name) instead of being destroyed, parked inactive as root
// objects of their scene, and the next request takes the oldest parked one.
// All operations are class-level and act on the first pool created (one is
// made on demand when none exists).
//
// A template is a live component (its copies are made from its object) or a
// PrefabTemplate field (copies are made from the prefab's template instance
// and pooled under its root object's name).
//
// A taken object is activated before it is placed, so its enable hooks see
// its previous position, parent and scale. Returning an object that is
// already parked does nothing; an object is never handed out twice.
//
// Taking never refuses: a parked object of the name, else a new copy. It
// returns null only when no copy can be made, and logs why: a component
// class on the template's objects is not registered, or a PrefabTemplate is
// empty or its prefab does not build. (An object whose own enable hooks
// destroy it at once with DestroyImmediate is not returned either.)
#include <cstddef>
#include <deque>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/PrefabTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "framework/IPooledObject.h"

namespace sky {

class PoolSystem : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<PoolSystem>& t) { t.Base<MonoBehaviour>(); }

    // An active object of the pool: the oldest parked one, else a new copy of
    // the template. Null only when the template cannot be copied (see above).
    template <class T>
    static T* GetInstance(const T& prefab, const std::string& poolName) {
        return dynamic_cast<T*>(Pool().Take(prefab, poolName, &IsA<T>));
    }
    // Same for a prefab template, under the name of its root object.
    template <class T>
    static T* GetInstance(const PrefabTemplate<T>& prefab) {
        const T* t = TemplateOf(prefab);
        return t ? GetInstance(*t, t->gameObject().name()) : nullptr;
    }
    // GetInstance, then under `parent` (keeping the world pose) when given, at
    // `position`, with the template's local scale.
    template <class T>
    static T* GetInstanceAtPosition(const T& prefab, const std::string& poolName, const Vector3& position,
                                    Transform* parent = nullptr) {
        const Vector3 scale = prefab.transform().localScale();
        T* obj = GetInstance(prefab, poolName);
        if (obj) Place(*obj, position, scale, parent);
        return obj;
    }
    // As above, then given the world rotation.
    template <class T>
    static T* GetInstanceAtPosition(const T& prefab, const std::string& poolName, const Vector3& position,
                                    const Quaternion& rotation, Transform* parent = nullptr) {
        T* obj = GetInstanceAtPosition(prefab, poolName, position, parent);
        if (obj) obj->transform().SetRotation(rotation);
        return obj;
    }
    // The two placing forms for a prefab template.
    template <class T>
    static T* GetInstanceAtPosition(const PrefabTemplate<T>& prefab, const Vector3& position,
                                    Transform* parent = nullptr) {
        const T* t = TemplateOf(prefab);
        return t ? GetInstanceAtPosition(*t, t->gameObject().name(), position, parent) : nullptr;
    }
    template <class T>
    static T* GetInstanceAtPosition(const PrefabTemplate<T>& prefab, const Vector3& position,
                                    const Quaternion& rotation, Transform* parent = nullptr) {
        const T* t = TemplateOf(prefab);
        return t ? GetInstanceAtPosition(*t, t->gameObject().name(), position, rotation, parent) : nullptr;
    }

    // Parks the object under its own pool name (GetName). A missing, destroyed
    // or already parked object is left alone.
    static void ReturnToPool(IPooledObject* obj);

    // At least `count` objects parked under the name afterwards: takes that
    // many (parked ones first) and returns them in the order taken.
    template <class T>
    static void PreloadInstances(const T& prefab, const std::string& poolName, int count) {
        std::vector<Ref<T>> taken;
        for (int i = 0; i < count; ++i)
            if (T* obj = GetInstance(prefab, poolName)) taken.emplace_back(obj);
        for (auto& r : taken)
            if (T* obj = r.Get()) ReturnToPool(obj);
    }
    template <class T>
    static void PreloadInstances(const PrefabTemplate<T>& prefab, int count) {
        if (const T* t = TemplateOf(prefab)) PreloadInstances(*t, t->gameObject().name(), count);
    }

    // Destroys every parked object and empties every queue (names stay).
    // Objects out of the pool are not touched.
    static void ResetPools();

    // The pool in use, or null.
    static PoolSystem* Instance();
    std::size_t ParkedCount(const std::string& poolName) const;
    // Live parked objects.
    std::size_t ParkedCount() const;
    bool IsParked(const Object& obj) const { return parked.contains(obj.GetInstanceID()); }

protected:
    // The first live pool becomes the instance and is kept alive across
    // scene loads; a later one is ignored.
    void Awake() override;

private:
    template <class T>
    static bool IsA(Component* c) {
        return dynamic_cast<T*>(c) != nullptr;
    }
    // The template's component, or null with the reason logged.
    template <class T>
    static const T* TemplateOf(const PrefabTemplate<T>& prefab) {
        static_assert(std::is_base_of_v<Component, T>, "the pool takes copies of components");
        const T* t = prefab.Get();
        if (!t) LogNoTemplate(prefab.prefab(), typeid(T));
        return t;
    }
    static void LogNoTemplate(const Ref<Prefab>& prefab, const std::type_info& type);
    static PoolSystem& Pool();
    static void Place(Component& obj, const Vector3& position, const Vector3& scale, Transform* parent);
    Component* Take(const Component& prefab, const std::string& poolName, bool (*fits)(Component*));
    void Park(Component& obj);
    void RemoveParkedObject(const GameObject& go);

    std::unordered_map<std::string, std::deque<Ref<Component>>> pool;
    std::vector<Ref<GameObject>> poolGOs;
    // Ids of the parked components (ids are never reused).
    std::unordered_set<InstanceId> parked;
};

}  // namespace sky
