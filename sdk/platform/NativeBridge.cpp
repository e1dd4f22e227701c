/*
 * Keeps the classes by name, each owned through a unique_ptr, so references to a class stay valid
 * while others are added.
 */
#include "sdk/platform/NativeBridge.h"

#include "sdk/platform/DesktopPlatform.h"

namespace sky {

NativeBridge& NativeBridge::Instance() {
    static NativeBridge bridge = [] {
        NativeBridge b;
        // Gets the local bridge, because calling Instance() here would re-enter the unfinished
        // static initialisation.
        InstallDesktopPlatform(b);
        return b;
    }();
    return bridge;
}

NativeClass& NativeBridge::DefineClass(std::string name) {
    auto cls = std::make_unique<NativeClass>(name);
    NativeClass& ref = *cls;
    // Replacing a name destroys its old class, and references to that one dangle.
    classes_[std::move(name)] = std::move(cls);
    return ref;
}

const NativeClass* NativeBridge::FindClass(std::string_view name) const {
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : it->second.get();
}

const NativeClass& NativeBridge::GetClass(std::string_view name) const {
    if (const NativeClass* c = FindClass(name)) return *c;
    throw NativeBridgeError("no native class \"" + std::string(name) + "\"");
}

}  // namespace sky
