/*
 * Stores static fields and methods in two separate maps, so a field and a method may share a name;
 * setting an existing name replaces its entry.
 */
#include "sdk/platform/NativeClass.h"

#include "sdk/platform/NativeBridgeError.h"

namespace sky {

void NativeClass::SetStaticField(std::string field, NativeValue value) { fields_[std::move(field)] = std::move(value); }

bool NativeClass::HasStaticField(std::string_view field) const { return fields_.contains(std::string(field)); }

const NativeValue& NativeClass::GetStaticField(std::string_view field) const {
    // The map's default hash has no string_view lookup, so a std::string key is built.
    auto it = fields_.find(std::string(field));
    if (it == fields_.end())
        throw NativeBridgeError("no static field \"" + std::string(field) + "\" on class \"" + name_ + "\"");
    // A reference into the map: setting the same field again changes the value seen through it.
    return it->second;
}

void NativeClass::DefineStaticMethod(std::string name, NativeMethod method) {
    methods_[std::move(name)] = std::move(method);
}

NativeValue NativeClass::CallStatic(std::string_view method, std::span<const NativeValue> args) const {
    auto it = methods_.find(std::string(method));
    if (it == methods_.end())
        throw NativeBridgeError("no static method \"" + std::string(method) + "\" on class \"" + name_ + "\"");
    return it->second(args);
}

}  // namespace sky
