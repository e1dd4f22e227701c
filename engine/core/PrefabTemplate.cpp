/*
 * Reads and writes the JSON form of prefab template fields and checks that a named prefab's root
 * has the required component. Reading only loads the asset and confirms it is a prefab. The
 * component check is a separate call that works on the prefab's JSON, without building any object.
 */
#include "engine/core/PrefabTemplate.h"

#include <typeindex>

#include "engine/core/AssetDatabase.h"
#include "engine/core/TypeRegistry.h"

namespace sky::detail {
namespace {

// As deep as the loader follows prefab instances.
constexpr int kMaxRootDepth = 32;

// True when the prefab's root entry lists a component of class `required`.
// A root that is itself a prefab instance takes its components from that
// prefab. A malformed entry carries nothing (building it reports why).
bool RootCarries(const Prefab& prefab, const TypeInfo& required) {
    const Json* entry = &prefab.root();
    // Each round that meets a "prefab" key moves one prefab inward: if A's root names B and B's
    // root lists components, round one goes to B and round two searches its list. The bound also
    // ends a chain that leads back to itself, with the answer false.
    for (int depth = 0; depth < kMaxRootDepth && entry->is_object(); ++depth) {
        if (auto p = entry->find("prefab"); p != entry->end()) {
            std::string error;
            const Prefab* inner = p->is_string() ? AssetDatabase::TryLoad<Prefab>(p->get<std::string>(), error) : nullptr;
            // The load error is dropped; the caller only learns that the component was not found.
            if (!inner) return false;
            entry = &inner->root();
            continue;
        }
        auto list = entry->find("components");
        if (list == entry->end() || !list->is_array()) return false;
        for (const Json& c : *list) {
            if (!c.is_object()) continue;
            auto t = c.find("type");
            if (t == c.end() || !t->is_string()) continue;
            const TypeInfo* type = TypeRegistry::Global().Find(t->get<std::string>());
            // IsA lets a class derived from the required one count as well.
            if (type && type->IsA(required)) return true;
        }
        return false;
    }
    return false;
}

std::string NameOf(const std::type_info& type) {
    if (const TypeInfo* t = TypeRegistry::Global().Find(std::type_index(type))) return t->name;
    return ReadableTypeName(type);
}

}  // namespace

Refusal CheckTemplateRoot(const Ref<Prefab>& prefab, const std::type_info& required) {
    const Prefab* p = prefab.Get();
    // An empty field passes, as does one whose prefab has been destroyed.
    if (!p) return Refusal{};
    const TypeInfo* type = TypeRegistry::Global().Find(std::type_index(required));
    if (!type) return Refusal{{}, "the template's class " + ReadableTypeName(required) + " is not registered"};
    if (RootCarries(*p, *type)) return Refusal{};
    return Refusal{{}, "prefab \"" + p->assetPath() + "\" has no " + type->name + " on its root object"};
}

bool ReadPrefabTemplate(const Json& v, LoadContext& ctx, Ref<Prefab>& out) {
    if (v.is_null()) {
        out = Ref<Prefab>();
        return true;
    }
    // The size test rejects extra keys, so {"asset": "a.json", "x": 1} is an error.
    const bool shaped = v.is_object() && v.size() == 1 && v.contains("asset") && v["asset"].is_string();
    if (!shaped) return ctx.Error("expected null or {\"asset\": \"path\"} naming a prefab");
    const std::string path = v["asset"].get<std::string>();
    std::string error;
    Object* asset = AssetDatabase::TryLoadObject(path, error);
    if (!asset) return ctx.Error("cannot load asset \"" + path + "\": " + error);
    // The path may lead to another kind of asset, which is reported by its registered class name
    // or, failing that, its C++ type name.
    auto* prefab = dynamic_cast<Prefab*>(asset);
    if (!prefab) return ctx.Error("asset \"" + path + "\" is a " + NameOf(typeid(*asset)) + ", expected a prefab");
    out = Ref<Prefab>(prefab);
    return true;
}

Json WritePrefabTemplate(const Ref<Prefab>& prefab) {
    const Prefab* p = prefab.Get();
    if (!p) return nullptr;
    return Json{{"asset", p->assetPath()}};
}

}  // namespace sky::detail
