#pragma once
// The record a fake keeps of the calls it receives: one text per call,
// "Name(arg, arg)", with enumerations by member name and floats in their
// shortest form, in call order. Several fakes can also write to one shared
// log (`MirrorTo`), each with its own prefix, to show the order across them.
#include <algorithm>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <fmt/format.h>

#include "engine/core/EnumTable.h"

namespace sky::test {

class CallLog {
public:
    template <class... A>
    void Add(std::string_view name, const A&... args) {
        std::string text(name);
        text += "(";
        bool first = true;
        ((text += (first ? "" : ", "), text += Arg(args), first = false), ...);
        text += ")";
        if (mirror_) mirror_->calls.push_back(mirrorPrefix_ + text);
        calls.push_back(std::move(text));
    }

    // Every later call is also written to `shared` as "<prefix>Name(...)".
    void MirrorTo(CallLog& shared, std::string prefix) {
        mirror_ = &shared;
        mirrorPrefix_ = std::move(prefix);
    }

    // Calls whose name (the text before the parenthesis) is `name`.
    std::vector<std::string> Named(std::string_view name) const {
        std::vector<std::string> out;
        for (const std::string& c : calls)
            if (NameOf(c) == name) out.push_back(c);
        return out;
    }
    int Count(std::string_view name) const { return static_cast<int>(Named(name).size()); }
    // Just the names, in call order.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const std::string& c : calls) out.emplace_back(NameOf(c));
        return out;
    }
    void Clear() { calls.clear(); }

    std::vector<std::string> calls;

private:
    CallLog* mirror_ = nullptr;
    std::string mirrorPrefix_;

    static std::string_view NameOf(std::string_view call) { return call.substr(0, call.find('(')); }

    template <class T>
    static std::string Arg(const T& v) {
        if constexpr (std::is_same_v<T, bool>) {
            return v ? "true" : "false";
        } else if constexpr (std::is_enum_v<T>) {
            if constexpr (DescribedEnum<T>) return EnumToString(v);
            else return std::to_string(static_cast<long long>(EnumValue(v)));
        } else if constexpr (std::is_pointer_v<T>) {
            return v ? "obj" : "null";
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return std::string(std::string_view(v));
        } else {
            return fmt::format("{}", v);
        }
    }
};

}  // namespace sky::test
