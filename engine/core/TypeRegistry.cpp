/*
 * Holds the process-wide registry, its lookups, the pass that turns base type ids into pointers,
 * and the registration of the engine's own classes.
 */
#include "engine/core/TypeRegistry.h"

#include "engine/core/Behaviour.h"
#include "engine/core/DataAsset.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"

namespace sky {

TypeRegistry& TypeRegistry::Global() {
    static TypeRegistry r;
    return r;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second.get();
}

void TypeRegistry::Link() {
    // Fills only base pointers that are still null, so repeated passes change nothing. A class
    // registered before its base stays unlinked until a pass finds the base in byType_.
    for (auto& [k, info] : byType_)
        if (!info->base && info->baseType != std::type_index(typeid(void)))
            if (auto it = byType_.find(info->baseType); it != byType_.end()) info->base = it->second.get();
}

void RegisterCoreTypes(TypeRegistry& r) {
    r.Register<Component>("Component");
    r.Register<Behaviour>("Behaviour").baseType = typeid(Component);
    r.Register<MonoBehaviour>("MonoBehaviour").baseType = typeid(Behaviour);
    r.Register<Transform>("Transform").baseType = typeid(Component);
    r.Register<DataAsset>("DataAsset");
    r.Link();  // the base types above were set after registration
}

}  // namespace sky
