/*
 * Moves field values between JSON and C++ records or Objects by walking TypeInfo tables, and runs
 * the checks those tables declare. Reading follows the keys of the JSON, while writing and
 * checking follow the fields of the table. Reads and checks stop at the first failure and report
 * it through the LoadContext, whose pushed scopes build the JSON path; values read before a
 * failure stay in the target.
 */
#include "engine/core/FieldCodec.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Object.h"

namespace sky {

std::string ReadableTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, so the unique_ptr releases it with std::free; if
    // demangling fails, the raw type.name() is used.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string s = status == 0 && name ? std::string(name.get()) : std::string(type.name());
    // Strips a leading prefix only: "sky::Gun" becomes "Gun", but a "sky::" inside template
    // arguments stays.
    if (s.rfind("sky::", 0) == 0) s.erase(0, 5);
    return s;
}

namespace {
const FieldInfo* OwnField(const TypeInfo& type, const std::string& name) {
    for (const FieldInfo& f : type.fields)
        if (f.name == name) return &f;
    return nullptr;
}

// Reports at the current path when the refusal names no field, otherwise at that field's path
// below it.
bool Refuse(LoadContext& ctx, const Refusal& r) {
    if (r.field.empty()) return ctx.Error(r.message);
    auto scope = ctx.PushRelative(r.field);
    return ctx.Error(r.message);
}

// The checks `type` itself declares, on the record at `self`.
bool CheckOwnFields(const TypeInfo& type, const void* self, LoadContext& ctx) {
    for (const FieldInfo& f : type.fields) {
        if (f.checks.empty() && !f.checkRecords) continue;
        auto scope = ctx.Push(f.name);
        for (const CheckFunction& check : f.checks)
            if (Refusal r = check(self)) return Refuse(ctx, r);
        // Nested records are checked after the field's own checks and while its scope is open, so
        // their errors extend its path.
        if (f.checkRecords && !f.checkRecords(self, ctx)) return false;
    }
    // Reached once every field has passed, so a rule across fields can rely on the single-field
    // checks.
    for (const CheckFunction& check : type.checks)
        if (Refusal r = check(self)) return Refuse(ctx, r);
    return true;
}
}  // namespace

bool ReadStructFields(const TypeInfo& type, void* self, const Json& value, LoadContext& ctx) {
    if (!value.is_object()) return ctx.Error("expected an object with the fields of " + type.name);
    for (const auto& [key, v] : value.items()) {
        auto scope = ctx.Push(key);
        const FieldInfo* f = OwnField(type, key);
        if (!f) return ctx.Error("unknown field \"" + key + "\" of " + type.name);
        if (!f->read(self, v, ctx)) return false;
    }
    return true;
}

Json WriteStructFields(const TypeInfo& type, const void* self, SaveContext& ctx) {
    Json out = Json::object();
    for (const FieldInfo& f : type.fields) out[f.name] = f.write(self, ctx);
    return out;
}

bool ReadObjectFields(const TypeInfo& type, Object& object, const Json& value, LoadContext& ctx) {
    if (!value.is_object()) return ctx.Error("expected an object with the fields of " + type.name);
    for (const auto& [key, v] : value.items()) {
        auto scope = ctx.Push(key);
        // The most derived class that declares the field wins.
        const TypeInfo* owner = nullptr;
        const FieldInfo* field = nullptr;
        for (const TypeInfo* t = &type; t && !field; t = t->base)
            if ((field = OwnField(*t, key))) owner = t;
        if (!field) return ctx.Error("unknown field \"" + key + "\" of " + type.name);
        if (!owner->selfOf) return ctx.Error(owner->name + " is not an object type");
        // The field's reader works on the class that declared it, so the pointer comes from the
        // owner's selfOf, not from that of the derived type.
        if (!field->read(owner->selfOf(&object), v, ctx)) return false;
    }
    return true;
}

bool CheckStructFields(const TypeInfo& type, const void* self, LoadContext& ctx) {
    return CheckOwnFields(type, self, ctx);
}

bool CheckObjectFields(const TypeInfo& type, const Object& object, LoadContext& ctx) {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = &type; t; t = t->base) chain.push_back(t);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const TypeInfo& t = **it;
        if (!t.selfOf || (t.fields.empty() && t.checks.empty())) continue;
        // Checks only read the object; selfOf takes it mutable.
        if (!CheckOwnFields(t, t.selfOf(const_cast<Object*>(&object)), ctx)) return false;
    }
    return true;
}

Json WriteObjectFields(const TypeInfo& type, const Object& object, SaveContext& ctx) {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = &type; t; t = t->base) chain.push_back(t);
    Json out = Json::object();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const TypeInfo& t = **it;
        if (t.fields.empty() || !t.selfOf) continue;
        const void* self = t.selfOf(const_cast<Object*>(&object));
        // A derived field that reuses a base field's name overwrites the base entry here, which
        // matches ReadObjectFields giving that key to the derived class.
        for (const FieldInfo& f : t.fields) out[f.name] = f.write(self, ctx);
    }
    return out;
}

}  // namespace sky
