/*
 * Converts object references between their JSON forms and live pointers. Assets and live
 * references are assigned during the read, while local ids are queued on the load context and
 * resolved once the objects exist. Type checks go through the caller's `fits` function, so one
 * routine serves every Ref<T>. Writing tries the local id first, then the asset path, then a live
 * index.
 */
#include "engine/core/RefCodec.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace sky::detail {
namespace {

std::string NameOfType(const std::type_info& type) {
    if (const TypeInfo* t = TypeRegistry::Global().Find(std::type_index(type))) return t->name;
    return ReadableTypeName(type);
}

std::string NameOfObject(const Object& o) {
    if (const TypeInfo* t = o.GetType()) return t->name;
    return ReadableTypeName(typeid(o));
}

// The object itself when it fits, else (for an object) its first fitting component.
Object* Narrow(Object* o, bool (*fits)(Object*)) {
    // The object itself wins over its components: a GameObject field gets the object, while for a
    // Transform field the loop below returns the first component that fits, in list order.
    if (fits(o)) return o;
    if (auto* go = dynamic_cast<GameObject*>(o))
        for (const auto& c : go->components())
            if (fits(c.get())) return c.get();
    return nullptr;
}

const char* kShape = "expected null, {\"ref\": id} or {\"asset\": \"path\"}";

}  // namespace

bool ReadRef(const Json& v, LoadContext& ctx, const std::type_info& type, bool (*fits)(Object*),
             std::function<void(Object*)> assign) {
    if (v.is_null()) {
        assign(nullptr);
        return true;
    }
    // Exactly one key is allowed, so the first entry read below is the whole reference.
    if (!v.is_object() || v.size() != 1) return ctx.Error(kShape);
    const std::string& key = v.begin().key();
    const Json& value = v.begin().value();
    if (key == "ref") {
        if (!value.is_number_integer()) return ctx.Error("expected {\"ref\": id} with a whole-number id");
        if (const std::string* why = ctx.LocalRefsRefusal())
            return ctx.Error("{\"ref\": id} cannot be used here: " + *why);
        const std::int64_t id = value.get<std::int64_t>();
        // Taken now because the context's current path belongs to this field only during the read;
        // the deferred error still has to name it.
        std::string path = ctx.Path();
        // The step holds `ctx` by reference, and `assign` may hold the field the same way, so both
        // must outlive it. A true result from ReadRef therefore means only that the id was queued,
        // not that it was found.
        ctx.Defer([&ctx, id, path = std::move(path), fits, &type, assign = std::move(assign)] {
            Object* o = ctx.FindLocal(id);
            if (!o) return ctx.ErrorAt(path, "no object or component has the id " + std::to_string(id) + " in this file");
            Object* target = Narrow(o, fits);
            if (!target)
                return ctx.ErrorAt(path, "id " + std::to_string(id) + " is a " + NameOfObject(*o) + ", expected " +
                                             NameOfType(type));
            assign(target);
            return true;
        });
        return true;
    }
    if (key == "asset") {
        if (!value.is_string()) return ctx.Error("expected {\"asset\": \"path\"} with a string path");
        const std::string path = value.get<std::string>();
        std::string error;
        Object* o = AssetDatabase::TryLoadObject(path, error);
        if (!o) return ctx.Error("cannot load asset \"" + path + "\": " + error);
        // An asset must fit as it is; its components are not searched, unlike with a local id.
        if (!fits(o)) return ctx.Error("asset \"" + path + "\" is a " + NameOfObject(*o) + ", expected " + NameOfType(type));
        assign(o);
        return true;
    }
    if (key == "live") {
        Object* o = value.is_number_integer() ? ctx.FindExternal(value.get<std::int64_t>()) : nullptr;
        if (!o) return ctx.Error("\"live\" references exist only inside copies of live objects");
        if (!fits(o)) return ctx.Error("live reference is a " + NameOfObject(*o) + ", expected " + NameOfType(type));
        assign(o);
        return true;
    }
    return ctx.Error(kShape);
}

Json WriteRef(const Object* target, SaveContext& ctx) {
    if (!target) return nullptr;
    // An id of 0 counts as not local and falls through to the next form.
    if (const std::int64_t id = ctx.LocalIdOf(target)) return Json{{"ref", id}};
    if (std::string path = AssetDatabase::PathOf(*target); !path.empty()) return Json{{"asset", path}};
    // Reached by targets that are neither in this file nor an asset; the index is what
    // FindExternal looks up when the copy is read.
    return Json{{"live", ctx.ExternalIndexOf(target)}};
}

}  // namespace sky::detail
