#pragma once
// Explicit per-class reflection table: base class, serialized fields,
// injected fields with their declared type, post-inject methods and named
// methods (messages, delayed calls, animation events, authored listeners).
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace sky {

class Object;
class LoadContext;
class SaveContext;
using Json = nlohmann::ordered_json;

// Argument of a named method call (SendMessage, animation events, listeners).
using MessageArg = std::variant<std::monostate, int, float, std::string>;

// Identity of a member-function pointer, so Invoke(&T::M) and CancelInvoke(&T::M) match.
struct MethodKey {
    unsigned char bytes[16] = {};
    template <class M>
    static MethodKey Of(M m) {
        static_assert(sizeof(M) <= sizeof(bytes));
        MethodKey k;
        std::memcpy(k.bytes, &m, sizeof(M));
        return k;
    }
    bool operator==(const MethodKey& o) const { return std::memcmp(bytes, o.bytes, sizeof(bytes)) == 0; }
};

// Why a loaded value is refused. `field` is the path of the offending value
// relative to the record that was checked: "maxCount", "points[2]",
// "points[2].weight", or empty for the record (or field) itself. An empty
// message means the value is accepted.
struct Refusal {
    std::string field;
    std::string message;
    explicit operator bool() const { return !message.empty(); }
};

// A load-time rule on a record (the `self` the field functions take).
using CheckFunction = std::function<Refusal(const void* self)>;

struct FieldInfo {
    std::string name;
    // Reads a JSON value into the field of the object at `self`; false (with
    // ctx.Error set) when the value does not fit.
    std::function<bool(void* self, const Json& value, LoadContext& ctx)> read;
    std::function<Json(const void* self, SaveContext& ctx)> write;
    // Rules on the loaded value, in declaration order (FieldBuilder.h).
    std::vector<CheckFunction> checks;
    // Runs the checks of the records inside the value (a described struct, the
    // entries of a list of them); empty when the value holds no records.
    std::function<bool(const void* self, LoadContext& ctx)> checkRecords;
};

struct InjectFieldInfo {
    std::string name;
    std::string declaredType;  // for diagnostics
    // Sets the field to `bean` when the bean fits the declared type.
    std::function<bool(Object& self, Object& bean)> tryAssign;
    std::function<void(Object& self)> clear;
    std::function<bool(const Object& self)> isEmpty;
};

struct MethodInfo {
    std::string name;
    MethodKey key;
    bool takesArg = false;
    std::function<void(Object& self, const MessageArg& arg)> call;
};

class TypeInfo {
public:
    std::string name;
    std::type_index type = typeid(void);
    const TypeInfo* base = nullptr;
    std::type_index baseType = typeid(void);
    bool isComponent = false;
    bool isAsset = false;
    std::function<std::unique_ptr<Object>()> create;     // components and data assets
    std::function<std::unique_ptr<void, void (*)(void*)>()> createValue;  // plain structs
    // The T part of an Object of this class: what FieldInfo read/write take as `self`.
    void* (*selfOf)(Object*) = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<InjectFieldInfo> injects;
    std::vector<MethodInfo> postInjects;
    std::vector<MethodInfo> methods;
    // Rules across the fields of this class, run after its field checks.
    std::vector<CheckFunction> checks;

    // Lookups walk the class chain, most-derived first.
    const FieldInfo* FindField(std::string_view n) const;
    const MethodInfo* FindMethod(std::string_view n) const;
    const MethodInfo* FindMethod(const MethodKey& k) const;
    bool IsA(const TypeInfo& other) const;
};

}  // namespace sky
