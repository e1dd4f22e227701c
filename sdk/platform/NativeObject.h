#pragma once
// An instance of a native platform class, reached through the bridge.
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "sdk/platform/NativeValue.h"

namespace sky {

using NativeMethod = std::function<NativeValue(std::span<const NativeValue> args)>;

class NativeObject {
public:
    explicit NativeObject(std::string className) : className_(std::move(className)) {}
    virtual ~NativeObject() = default;
    NativeObject(const NativeObject&) = delete;
    NativeObject& operator=(const NativeObject&) = delete;

    const std::string& className() const { return className_; }

    void DefineMethod(std::string name, NativeMethod method);
    bool HasMethod(std::string_view name) const;
    // Calls an instance method; NativeBridgeError when the object has none of that name.
    NativeValue Call(std::string_view method, std::span<const NativeValue> args = {});

private:
    std::string className_;
    std::unordered_map<std::string, NativeMethod> methods_;
};

}  // namespace sky
