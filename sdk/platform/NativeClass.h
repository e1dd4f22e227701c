#pragma once
// A native platform class known to the bridge: static fields and static methods.
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "sdk/platform/NativeObject.h"
#include "sdk/platform/NativeValue.h"

namespace sky {

class NativeClass {
public:
    explicit NativeClass(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }

    void SetStaticField(std::string field, NativeValue value);
    bool HasStaticField(std::string_view field) const;
    // NativeBridgeError when the class has no such field.
    const NativeValue& GetStaticField(std::string_view field) const;

    void DefineStaticMethod(std::string name, NativeMethod method);
    // NativeBridgeError when the class has no such method.
    NativeValue CallStatic(std::string_view method, std::span<const NativeValue> args = {}) const;

private:
    std::string name_;
    std::unordered_map<std::string, NativeValue> fields_;
    std::unordered_map<std::string, NativeMethod> methods_;
};

}  // namespace sky
