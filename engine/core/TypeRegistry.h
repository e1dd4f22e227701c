/*
 * Builds one TypeInfo per C++ type: Register picks a factory from the type's ancestry, lets the
 * class describe itself, files the entry under type and name, then links base pointers. byType_
 * owns the entries on the heap and byName_ points into them, so pointers returned by Find outlive
 * later registrations.
 */
#pragma once
// All reflected classes of the run. Each folder registers its types in one
// function (RegisterFlowTypes(TypeRegistry&) ...), called by the app and tests;
// registering a type again is harmless.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/TypeInfo.h"

namespace sky {

template <class T>
concept SelfDescribing = requires(TypeBuilder<T>& b) { T::Describe(b); };

class DataAsset;

class TypeRegistry {
public:
    static TypeRegistry& Global();

    template <class T>
    TypeInfo& Register(std::string name) {
        auto key = std::type_index(typeid(T));
        // The first registration wins: a later name for the same type is ignored.
        if (auto it = byType_.find(key); it != byType_.end()) return *it->second;
        auto info = std::make_unique<TypeInfo>();
        info->name = std::move(name);
        info->type = key;
        if constexpr (std::is_base_of_v<Object, T>)
            info->selfOf = [](Object* o) -> void* { return static_cast<T*>(o); };
        // Component is tested before Object because components are Objects too and would otherwise
        // be marked as assets. Abstract classes get no factory but can still serve as a base.
        if constexpr (std::is_base_of_v<Component, T>) {
            info->isComponent = true;
            if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
                info->create = [] { return std::unique_ptr<Object>(CreateComponent<T>().release()); };
        } else if constexpr (std::is_base_of_v<Object, T>) {
            info->isAsset = true;
            if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
                info->create = [] { return std::unique_ptr<Object>(std::make_unique<T>().release()); };
        } else if constexpr (std::is_default_constructible_v<T>) {
            // The deleter restores T, since a void pointer cannot be deleted directly.
            info->createValue = [] {
                return std::unique_ptr<void, void (*)(void*)>(new T(), [](void* p) { delete static_cast<T*>(p); });
            };
        }
        if constexpr (SelfDescribing<T>) {
            TypeBuilder<T> builder(*info);
            T::Describe(builder);
        }
        TypeInfo& ref = *info;
        // Unlike the type key, a name reused by another type moves to the newer entry.
        byName_[ref.name] = &ref;
        byType_[key] = std::move(info);
        Link();
        return ref;
    }

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    template <class T>
    const TypeInfo* Find() const { return Find(std::type_index(typeid(T))); }

    // Resolves base pointers (Register does it; call again after setting baseType by hand).
    void Link();

private:
    std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> byType_;
    std::unordered_map<std::string, TypeInfo*> byName_;
};

// The engine's own types (Transform, MonoBehaviour...).
void RegisterCoreTypes(TypeRegistry& registry);

}  // namespace sky
