/*
 * Dispatches calls by name to stored functions; defining a name again replaces its function.
 */
#include "sdk/platform/NativeObject.h"

#include "sdk/platform/NativeBridgeError.h"

namespace sky {

void NativeObject::DefineMethod(std::string name, NativeMethod method) { methods_[std::move(name)] = std::move(method); }

bool NativeObject::HasMethod(std::string_view name) const { return methods_.contains(std::string(name)); }

NativeValue NativeObject::Call(std::string_view method, std::span<const NativeValue> args) {
    auto it = methods_.find(std::string(method));
    if (it == methods_.end())
        throw NativeBridgeError("no method \"" + std::string(method) + "\" on class \"" + className_ + "\"");
    // Runs the stored function in place, so a method must not redefine itself while it is running.
    return it->second(args);
}

}  // namespace sky
