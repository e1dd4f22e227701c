#pragma once
// The bridge to the phone platform's own classes: a registry of native
// classes by their platform name. The process-wide bridge starts with the
// desktop implementation installed (DesktopPlatform.h); tests and other
// platforms replace or add classes.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "sdk/platform/NativeBridgeError.h"
#include "sdk/platform/NativeClass.h"

namespace sky {

class NativeBridge {
public:
    static NativeBridge& Instance();

    // A new, empty class under `name` (replacing any class of that name).
    NativeClass& DefineClass(std::string name);
    const NativeClass* FindClass(std::string_view name) const;
    // NativeBridgeError when no class of that name exists.
    const NativeClass& GetClass(std::string_view name) const;
    void Clear() { classes_.clear(); }

    // A static field read as T; NativeBridgeError for a missing class or field
    // or a value of another kind.
    template <class T>
    T GetStatic(std::string_view className, std::string_view field) const {
        const NativeValue& v = GetClass(className).GetStaticField(field);
        if (const T* p = std::get_if<T>(&v)) return *p;
        throw NativeBridgeError("static field \"" + std::string(field) + "\" of class \"" + std::string(className) +
                                "\" holds a value of another kind");
    }

private:
    std::map<std::string, std::unique_ptr<NativeClass>, std::less<>> classes_;
};

}  // namespace sky
