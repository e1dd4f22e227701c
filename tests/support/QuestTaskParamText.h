#pragma once
// A quest event's detail as text, for comparing in tests: "-" for none, a
// drop type or school by member name, a text as it stands.
#include <any>
#include <string>
#include <type_traits>
#include <variant>

#include "engine/core/EnumTable.h"
#include "flow/QuestTaskParam.h"

namespace sky::test {

inline std::string ParamText(const QuestTaskParam& param) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) return "-";
            else if constexpr (std::is_same_v<T, std::string>) return v;
            else return EnumToString(v);
        },
        param);
}

// The same for a detail passed on as std::any.
inline std::string ParamText(const std::any& param) {
    if (!param.has_value()) return "-";
    if (const auto* d = std::any_cast<DropType>(&param)) return EnumToString(*d);
    if (const auto* m = std::any_cast<MagicSchool>(&param)) return EnumToString(*m);
    if (const auto* s = std::any_cast<std::string>(&param)) return *s;
    return "?";
}

}  // namespace sky::test
