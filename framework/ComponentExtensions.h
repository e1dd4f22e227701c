#pragma once
// Copies of components through their type tables: every serialized field
// of the class chain is copied from one component to another of the same
// exact class. References stay references to the same objects, components
// and assets.
#include "engine/core/GameObject.h"

namespace sky {

class ComponentExtensions final {
public:
    ComponentExtensions() = delete;

    // Copies other's fields into comp; comp, or null (with a logged error)
    // when the exact classes differ. A field that cannot be copied is skipped.
    template <class T>
    static T* GetCopyOf(T& comp, const T& other) {
        return CopyFields(comp, other) ? &comp : nullptr;
    }

    // A new component of class T on go, filled from toAdd; null when toAdd is
    // of another exact class (the new component stays, unfilled).
    template <class T>
    static T* AddComponent(GameObject& go, const T& toAdd) {
        T& added = go.AddComponent<T>();
        return GetCopyOf(added, toAdd);
    }

private:
    static bool CopyFields(Component& comp, const Component& other);
};

}  // namespace sky
