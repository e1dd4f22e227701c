#pragma once
// The detail an event carries to the quest and achievement tasks: none, a
// drop type, a magic school or a text (a bot's title, a prop's, vehicle's or
// puzzle's name, a held object's or holder's name).
#include <any>
#include <string>
#include <variant>

#include "flow/DropType.h"
#include "hero/MagicSchool.h"

namespace sky {

using QuestTaskParam = std::variant<std::monostate, DropType, MagicSchool, std::string>;

inline bool HasParam(const QuestTaskParam& param) { return !std::holds_alternative<std::monostate>(param); }

// The same value for listeners that take any detail (the tutorial); none is
// the empty value.
inline std::any ToAny(const QuestTaskParam& param) {
    return std::visit(
        [](const auto& v) -> std::any {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>) return {};
            else return v;
        },
        param);
}

}  // namespace sky
