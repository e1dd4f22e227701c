#pragma once
// Enumeration name tables: member name <-> value, used by scene loading,
// records and anything that shows a member name.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace sky {

template <class E>
struct EnumMember {
    E value;
    std::string_view name;
};

// Specialise for each enumeration that scenes, records or texts name:
//   template <> struct EnumTraits<SoundType> {
//       static constexpr EnumMember<SoundType> members[] = {{SoundType::None, "None"}, ...};
//   };
template <class E>
struct EnumTraits;

template <class E>
concept DescribedEnum = std::is_enum_v<E> && requires { EnumTraits<E>::members; };

template <DescribedEnum E>
constexpr std::span<const EnumMember<E>> EnumMembers() {
    return std::span<const EnumMember<E>>(EnumTraits<E>::members);
}

// Member name, or an empty view for a value without a member.
template <DescribedEnum E>
constexpr std::string_view EnumName(E value) {
    for (const auto& m : EnumMembers<E>())
        if (m.value == value) return m.name;
    return {};
}

// Member name, or the number as text for a value without a member.
template <DescribedEnum E>
std::string EnumToString(E value) {
    auto n = EnumName(value);
    if (!n.empty()) return std::string(n);
    return std::to_string(static_cast<long long>(static_cast<std::underlying_type_t<E>>(value)));
}

template <DescribedEnum E>
constexpr std::optional<E> EnumParse(std::string_view name) {
    for (const auto& m : EnumMembers<E>())
        if (m.name == name) return m.value;
    return std::nullopt;
}

template <DescribedEnum E>
constexpr bool EnumIsMember(E value) {
    for (const auto& m : EnumMembers<E>())
        if (m.value == value) return true;
    return false;
}

template <class E>
constexpr auto EnumValue(E e) {
    return static_cast<std::underlying_type_t<E>>(e);
}

}  // namespace sky
