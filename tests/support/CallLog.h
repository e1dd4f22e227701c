#pragma once
// The record a fake keeps of the calls it receives: one text per call,
// "Name(arg, arg)", with enumerations by member name and floats in their
// shortest form, in call order.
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
        calls.push_back(std::move(text));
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
