#pragma once
// Plain records to compact JSON and back.
//
// A record lists its fields in declaration order:
//   struct Progress {
//       int coins = 0;
//       std::vector<std::string> unlocked;
//       void Reflect(auto& v) { v("coins", coins); v("unlocked", unlocked); }
//   };
// A const overload of Reflect, when present, is used for writing.
//
// Field kinds: bool, integers, float, double, std::string, enumerations (as
// numbers), std::vector, std::array, std::map / std::unordered_map keyed by
// std::string or by an enumeration, std::optional (null when empty), nested
// records. An enumeration key is written as its member name (EnumName), or as
// its number when the value has no member; both forms read back.
//
// Writing: members under their names in Reflect order, no whitespace. Floats
// in their shortest round-trip form (0.1f is 0.1); NaN and infinities have no
// JSON form and are written as null. Unordered maps are written with sorted
// keys so equal records give equal text. Invalid UTF-8 in strings is written
// as U+FFFD.
//
// Reading is tolerant, for records written by older or newer builds: a
// missing member keeps its current value, unknown members are ignored, and a
// member of the wrong JSON type (or out of range for its C++ type) keeps its
// current value. Containers are read whole or not at all: one bad element
// leaves the member as it was. An enum-map key that names no member is
// skipped. Text that is not a JSON object leaves the record unchanged; so
// does text the engine's JSON reader refuses (engine/core/JsonReader.h: bad
// syntax or UTF-8, a number beyond a double, nesting deeper than
// kMaxJsonDepth).
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/EnumTable.h"
#include "engine/core/JsonReader.h"

namespace sky {

using OrderedJson = nlohmann::ordered_json;

namespace detail {

struct JsonFieldProbe {
    template <class F>
    void operator()(std::string_view, F&) {}
};

}  // namespace detail

template <class T>
concept ReflectedRecord = std::is_class_v<T> && requires(T& record, detail::JsonFieldProbe& probe) {
    record.Reflect(probe);
};

// Any supported field type (records included) to a JSON value.
template <class T>
OrderedJson ToJsonValue(const T& value);

// Reads `json` into `value`. Returns false and leaves `value` unchanged when
// the JSON has the wrong type for it; records accept any object.
template <class T>
bool FromJsonValue(const OrderedJson& json, T& value);

// A record to compact JSON text.
template <ReflectedRecord T>
std::string ToJson(const T& record);

// Reads JSON text into a record. Bad text or a non-object returns false with
// a message in *error and leaves the record unchanged; never throws. Members
// present but unreadable keep their value and are named in *refused by path
// ("volume", "spawn.x", "items[2].count"; a container read whole or not at
// all is named itself), so a caller can keep the stored text aside.
template <ReflectedRecord T>
bool FromJson(std::string_view text, T& record, std::string* error = nullptr,
              std::vector<std::string>* refused = nullptr);

namespace detail {

// The double nearest the shortest decimal that reads back as `value`, so the
// written number is 0.1 rather than 0.10000000149011612.
double FloatToJsonDouble(float value);
std::string DumpCompact(const OrderedJson& json);

// Where a read stands, to name the members that keep their value. With no
// list nothing is noted and no path is built.
struct ReadNotes {
    std::vector<std::string>* refused = nullptr;
    std::string path;

    ReadNotes At(std::string_view member) const {
        if (!refused) return {};
        return {refused, path.empty() ? std::string(member) : path + "." + std::string(member)};
    }
    ReadNotes At(std::size_t index) const {
        if (!refused) return {};
        return {refused, path + "[" + std::to_string(index) + "]"};
    }
    // The same place, noting into `list`: the elements of a container, kept
    // only once the container reads whole.
    ReadNotes Into(std::vector<std::string>& list) const { return {refused ? &list : nullptr, path}; }
    void Refuse() const {
        if (refused) refused->push_back(path);
    }
    void Append(const std::vector<std::string>& list) const {
        if (refused) refused->insert(refused->end(), list.begin(), list.end());
    }
};

template <class T>
bool ReadValue(const OrderedJson& json, T& value, const ReadNotes& notes);

template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsStdArray : std::false_type {};
template <class T, std::size_t N> struct IsStdArray<std::array<T, N>> : std::true_type {};
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsMap : std::false_type {};
template <class K, class V, class C, class A> struct IsMap<std::map<K, V, C, A>> : std::true_type {};
template <class K, class V, class H, class E, class A>
struct IsMap<std::unordered_map<K, V, H, E, A>> : std::true_type {};
template <class T> struct IsUnorderedMap : std::false_type {};
template <class K, class V, class H, class E, class A>
struct IsUnorderedMap<std::unordered_map<K, V, H, E, A>> : std::true_type {};

template <class T>
inline constexpr bool kAlwaysFalse = false;

template <class I>
bool FitsSigned(std::int64_t v) {
    if constexpr (std::is_signed_v<I>)
        return v >= static_cast<std::int64_t>(std::numeric_limits<I>::min()) &&
               v <= static_cast<std::int64_t>(std::numeric_limits<I>::max());
    else
        return v >= 0 && static_cast<std::uint64_t>(v) <= static_cast<std::uint64_t>(std::numeric_limits<I>::max());
}

template <class I>
bool FitsUnsigned(std::uint64_t v) {
    return v <= static_cast<std::uint64_t>(std::numeric_limits<I>::max());
}

template <class I>
OrderedJson IntegerToJson(I value) {
    if constexpr (std::is_signed_v<I>)
        return OrderedJson(static_cast<std::int64_t>(value));
    else
        return OrderedJson(static_cast<std::uint64_t>(value));
}

// Any JSON number whose value the integer type holds exactly.
template <class I>
bool ReadInteger(const OrderedJson& json, I& out) {
    if (json.is_number_unsigned()) {
        const auto v = json.get<std::uint64_t>();
        if (!FitsUnsigned<I>(v)) return false;
        out = static_cast<I>(v);
        return true;
    }
    if (json.is_number_integer()) {
        const auto v = json.get<std::int64_t>();
        if (!FitsSigned<I>(v)) return false;
        out = static_cast<I>(v);
        return true;
    }
    if (json.is_number_float()) {
        const double d = json.get<double>();
        if (!std::isfinite(d) || d != std::trunc(d)) return false;
        constexpr int bits = std::numeric_limits<I>::digits;
        const double lo = std::is_signed_v<I> ? -std::ldexp(1.0, bits) : 0.0;
        const double hi = std::ldexp(1.0, bits);
        if (d < lo || d >= hi) return false;
        out = static_cast<I>(d);
        return true;
    }
    return false;
}

template <class E>
std::string EnumKeyToString(E key) {
    using U = std::underlying_type_t<E>;
    if constexpr (DescribedEnum<E>) {
        if (const std::string_view name = EnumName(key); !name.empty()) return std::string(name);
    }
    if constexpr (std::is_signed_v<U>)
        return std::to_string(static_cast<long long>(static_cast<U>(key)));
    else
        return std::to_string(static_cast<unsigned long long>(static_cast<U>(key)));
}

template <class E>
std::optional<E> EnumKeyFromString(const std::string& text) {
    if constexpr (DescribedEnum<E>) {
        if (const auto member = EnumParse<E>(text)) return member;
    }
    // Otherwise the number, in full and in range of the underlying type.
    using U = std::underlying_type_t<E>;
    using Wide = std::conditional_t<std::is_signed_v<U>, std::int64_t, std::uint64_t>;
    Wide wide{};
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, wide);
    if (ec != std::errc() || stop != end || text.empty()) return std::nullopt;
    if constexpr (std::is_signed_v<U>) {
        if (!FitsSigned<U>(wide)) return std::nullopt;
    } else {
        if (!FitsUnsigned<U>(wide)) return std::nullopt;
    }
    return static_cast<E>(static_cast<U>(wide));
}

template <class K>
std::string MapKeyToString(const K& key) {
    if constexpr (std::is_same_v<K, std::string>)
        return key;
    else if constexpr (std::is_enum_v<K>)
        return EnumKeyToString(key);
    else
        static_assert(kAlwaysFalse<K>, "record maps are keyed by std::string or an enumeration");
}

struct JsonRecordWriter {
    OrderedJson& object;

    template <class F>
    void operator()(std::string_view name, const F& field) const {
        object[std::string(name)] = ToJsonValue(field);
    }
};

struct JsonRecordReader {
    const OrderedJson& object;
    const ReadNotes& notes;

    template <class F>
    void operator()(std::string_view name, F& field) const {
        static_assert(!std::is_const_v<F>, "reading a record needs a non-const Reflect");
        const auto it = object.find(name);
        if (it == object.end()) return;
        const ReadNotes member = notes.At(name);
        if (!ReadValue(*it, field, member)) member.Refuse();
    }
};

template <class T>
void ReflectForWriting(const T& record, JsonRecordWriter& writer) {
    if constexpr (requires { record.Reflect(writer); })
        record.Reflect(writer);
    else
        const_cast<T&>(record).Reflect(writer);  // a non-const Reflect only hands fields to the writer
}

}  // namespace detail

template <class T>
OrderedJson ToJsonValue(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return OrderedJson(value);
    } else if constexpr (std::is_enum_v<T>) {
        return detail::IntegerToJson(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T>) {
        return detail::IntegerToJson(value);
    } else if constexpr (std::is_same_v<T, float>) {
        if (!std::isfinite(value)) return OrderedJson();
        return OrderedJson(detail::FloatToJsonDouble(value));
    } else if constexpr (std::is_same_v<T, double>) {
        if (!std::isfinite(value)) return OrderedJson();
        return OrderedJson(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return OrderedJson(value);
    } else if constexpr (detail::IsOptional<T>::value) {
        return value ? ToJsonValue(*value) : OrderedJson();
    } else if constexpr (detail::IsVector<T>::value || detail::IsStdArray<T>::value) {
        OrderedJson array = OrderedJson::array();
        for (const auto& element : value) array.push_back(ToJsonValue<typename T::value_type>(element));
        return array;
    } else if constexpr (detail::IsMap<T>::value) {
        OrderedJson object = OrderedJson::object();
        if constexpr (detail::IsUnorderedMap<T>::value) {
            std::vector<const typename T::value_type*> entries;
            entries.reserve(value.size());
            for (const auto& entry : value) entries.push_back(&entry);
            std::sort(entries.begin(), entries.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
            for (const auto* entry : entries) object[detail::MapKeyToString(entry->first)] = ToJsonValue(entry->second);
        } else {
            for (const auto& [key, element] : value) object[detail::MapKeyToString(key)] = ToJsonValue(element);
        }
        return object;
    } else if constexpr (ReflectedRecord<T>) {
        OrderedJson object = OrderedJson::object();
        detail::JsonRecordWriter writer{object};
        detail::ReflectForWriting(value, writer);
        return object;
    } else {
        static_assert(detail::kAlwaysFalse<T>, "unsupported record field type");
    }
}

namespace detail {

template <class T>
bool ReadValue(const OrderedJson& json, T& value, const ReadNotes& notes) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) return false;
        value = json.get<bool>();
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> number{};
        if (!ReadInteger(json, number)) return false;
        value = static_cast<T>(number);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        return ReadInteger(json, value);
    } else if constexpr (std::is_same_v<T, float>) {
        if (!json.is_number()) return false;
        const double d = json.get<double>();
        // Below 2^128 - 2^103 a double rounds to a finite float (FLT_MAX at most).
        if (!(std::fabs(d) < 0x1.ffffffp127)) return false;
        value = static_cast<float>(d);
        return true;
    } else if constexpr (std::is_same_v<T, double>) {
        if (!json.is_number()) return false;
        value = json.get<double>();
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!json.is_string()) return false;
        value = json.get_ref<const std::string&>();
        return true;
    } else if constexpr (IsOptional<T>::value) {
        if (json.is_null()) {
            value.reset();
            return true;
        }
        typename T::value_type inner = value ? *value : typename T::value_type{};
        if (!ReadValue(json, inner, notes)) return false;
        value = std::move(inner);
        return true;
    } else if constexpr (IsVector<T>::value) {
        if (!json.is_array()) return false;
        T result;
        result.reserve(json.size());
        std::vector<std::string> inner;
        const ReadNotes elements = notes.Into(inner);
        for (std::size_t i = 0; i < json.size(); ++i) {
            typename T::value_type element{};
            if (!ReadValue(json[i], element, elements.At(i))) return false;
            result.push_back(std::move(element));
        }
        value = std::move(result);
        notes.Append(inner);
        return true;
    } else if constexpr (IsStdArray<T>::value) {
        if (!json.is_array() || json.size() != value.size()) return false;
        T result = value;
        std::vector<std::string> inner;
        const ReadNotes elements = notes.Into(inner);
        for (std::size_t i = 0; i < result.size(); ++i)
            if (!ReadValue(json[i], result[i], elements.At(i))) return false;
        value = std::move(result);
        notes.Append(inner);
        return true;
    } else if constexpr (IsMap<T>::value) {
        using Key = typename T::key_type;
        if (!json.is_object()) return false;
        T result;
        std::vector<std::string> inner;
        const ReadNotes elements = notes.Into(inner);
        for (const auto& [name, item] : json.items()) {
            typename T::mapped_type element{};
            if (!ReadValue(item, element, elements.At(name))) return false;
            if constexpr (std::is_same_v<Key, std::string>) {
                result.insert_or_assign(name, std::move(element));
            } else if constexpr (std::is_enum_v<Key>) {
                if (const auto key = EnumKeyFromString<Key>(name))
                    result.insert_or_assign(*key, std::move(element));
            } else {
                static_assert(kAlwaysFalse<Key>, "record maps are keyed by std::string or an enumeration");
            }
        }
        value = std::move(result);
        notes.Append(inner);
        return true;
    } else if constexpr (ReflectedRecord<T>) {
        if (!json.is_object()) return false;
        JsonRecordReader reader{json, notes};
        value.Reflect(reader);
        return true;
    } else {
        static_assert(kAlwaysFalse<T>, "unsupported record field type");
    }
}

}  // namespace detail

template <class T>
bool FromJsonValue(const OrderedJson& json, T& value) {
    return detail::ReadValue(json, value, detail::ReadNotes{});
}

template <ReflectedRecord T>
std::string ToJson(const T& record) {
    return detail::DumpCompact(ToJsonValue(record));
}

template <ReflectedRecord T>
bool FromJson(std::string_view text, T& record, std::string* error, std::vector<std::string>* refused) {
    if (refused) refused->clear();
    OrderedJson json;
    std::string message;
    if (!ParseJsonText(text, json, message)) {
        if (error) *error = std::move(message);
        return false;
    }
    if (!json.is_object()) {
        if (error) *error = std::string("expected a JSON object, found ") + json.type_name();
        return false;
    }
    detail::ReadValue(json, record, detail::ReadNotes{refused, {}});
    if (error) error->clear();
    return true;
}

}  // namespace sky
