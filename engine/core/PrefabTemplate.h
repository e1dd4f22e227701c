#pragma once
// PrefabTemplate<T>: a serialized field naming a prefab file whose root
// object carries a T, with read access to that T on the prefab's template
// (PrefabTemplateStore) and, through PoolSystem, pooled copies of it.
//
//   PrefabTemplate<Projectile> projectile;           // in the class
//   t.Field("projectile", &Gun::projectile);         // in its Describe
//   "projectile": {"asset": "prefabs/Fireball.json"} // in the file
//   float d = gun.projectile->damage;                // the template's numbers
//
// Loading refuses a prefab whose root entry has no component of class T (or
// of a class derived from it), as a field check of every loader (see
// CheckLoaded); PrefabTemplate<GameObject> asks for nothing. T must be a
// registered component class, complete where the field is described.
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/PrefabTemplateStore.h"
#include "engine/core/Ref.h"

namespace sky {

namespace detail {
// Refuses a prefab whose root entry has no component of class `required`.
Refusal CheckTemplateRoot(const Ref<Prefab>& prefab, const std::type_info& required);
// Reads null or {"asset": "path"} naming a prefab.
bool ReadPrefabTemplate(const Json& v, LoadContext& ctx, Ref<Prefab>& out);
Json WritePrefabTemplate(const Ref<Prefab>& prefab);
}  // namespace detail

template <class T>
class PrefabTemplate {
    static_assert(std::is_base_of_v<Component, T> || std::is_same_v<T, GameObject>,
                  "a prefab template names a component class of its root, or GameObject");

public:
    PrefabTemplate() = default;
    explicit PrefabTemplate(Ref<Prefab> prefab) : prefab_(std::move(prefab)) {}

    const Ref<Prefab>& prefab() const { return prefab_; }
    // A prefab is named (null in the file leaves the field empty).
    explicit operator bool() const { return static_cast<bool>(prefab_); }

    // The template's T (its root object for GameObject) in the current world,
    // built on first use. Null when the field is empty or the prefab does not
    // build (logged once).
    const T* Get() const {
        GameObject* root = PrefabTemplateStore::RootOf(prefab_);
        if constexpr (std::is_same_v<T, GameObject>) {
            return root;
        } else {
            return root ? root->GetComponent<T>() : nullptr;
        }
    }
    const T* operator->() const { return Get(); }
    const T& operator*() const { return *Get(); }

    // The name of the template's root object: the pool name of its copies
    // (empty when there is no template).
    std::string name() const {
        GameObject* root = PrefabTemplateStore::RootOf(prefab_);
        return root ? root->name() : std::string();
    }

    // The load-time rule of every template field (FieldBuilder.h): a named
    // prefab's root carries a T. An empty field passes (NotEmpty() asks for one).
    Refusal CheckLoaded() const {
        if constexpr (std::is_same_v<T, GameObject>) {
            return Refusal{};
        } else {
            return detail::CheckTemplateRoot(prefab_, typeid(T));
        }
    }

private:
    Ref<Prefab> prefab_;
};

template <class T>
struct FieldCodec<PrefabTemplate<T>> {
    static bool Read(PrefabTemplate<T>& out, const Json& v, LoadContext& ctx) {
        Ref<Prefab> prefab;
        if (!detail::ReadPrefabTemplate(v, ctx, prefab)) return false;
        out = PrefabTemplate<T>(std::move(prefab));
        return true;
    }
    static Json Write(const PrefabTemplate<T>& v, SaveContext&) { return detail::WritePrefabTemplate(v.prefab()); }
};

}  // namespace sky
