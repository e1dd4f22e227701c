#pragma once
// JSON codecs for serialized field types. Specialise FieldCodec<U> for new
// field kinds: Read returns false and reports through ctx.Error when the
// JSON value does not fit; Write produces the value Read accepts.
//
// Here: bool, whole numbers (range-checked), floating point, strings,
// described enumerations (member name or member number), std::vector of any
// codec type, and plain structs with a static Describe (a JSON object read
// field by field). Math types: MathCodecs.h; Ref<T>: RefCodec.h.
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/EnumTable.h"
#include "engine/core/LoadContext.h"
#include "engine/core/TypeInfo.h"

namespace sky {

template <class T>
class TypeBuilder;

template <class U, class Enable = void>
struct FieldCodec;  // no codec for this field type: add a specialisation

// Readable C++ name of a type (for messages about unregistered types).
std::string ReadableTypeName(const std::type_info& type);

// Reads a JSON object of field values into the object at `self` described by
// `type` (its own fields only). Unknown keys are errors; missing keys keep
// the current values.
bool ReadStructFields(const TypeInfo& type, void* self, const Json& value, LoadContext& ctx);
Json WriteStructFields(const TypeInfo& type, const void* self, SaveContext& ctx);

// Same for an Object of a registered class: fields of the whole class chain.
bool ReadObjectFields(const TypeInfo& type, Object& object, const Json& value, LoadContext& ctx);
// Base-class fields first, in declaration order.
Json WriteObjectFields(const TypeInfo& type, const Object& object, SaveContext& ctx);

// Runs the load-time checks of a record read by the functions above: each
// field's checks and those of the records inside it, then the class checks
// (for an Object, base classes first). `ctx` stands at the record's JSON
// path; the first refusal is reported as an error at the field's path.
// Loaders run them once the file's references are resolved (LoadContext::
// DeferCheck); a codec that reads into a temporary runs them before it dies.
bool CheckStructFields(const TypeInfo& type, const void* self, LoadContext& ctx);
bool CheckObjectFields(const TypeInfo& type, const Object& object, LoadContext& ctx);

namespace detail {
// True when the JSON whole number fits in U (plain char counts as its
// signed or unsigned twin).
template <class U>
bool FitsInteger(const Json& v) {
    using Plain = std::conditional_t<std::is_same_v<U, char>,
                                     std::conditional_t<std::is_signed_v<char>, signed char, unsigned char>, U>;
    return v.is_number_unsigned() ? std::in_range<Plain>(v.get<std::uint64_t>())
                                  : std::in_range<Plain>(v.get<std::int64_t>());
}

// The JSON number as U; false when it lies beyond U's range (1e39 for a
// float), which would read as infinity.
template <std::floating_point U>
bool NumberInRange(const Json& v, U& out) {
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<U>::max())) return false;
    out = static_cast<U>(d);
    return true;
}
}  // namespace detail

template <>
struct FieldCodec<bool> {
    static bool Read(bool& out, const Json& v, LoadContext& ctx) {
        if (!v.is_boolean()) return ctx.Error("expected true or false");
        out = v.get<bool>();
        return true;
    }
    static Json Write(bool v, SaveContext&) { return v; }
};

template <class U>
struct FieldCodec<U, std::enable_if_t<std::is_integral_v<U> && !std::is_same_v<U, bool>>> {
    static bool Read(U& out, const Json& v, LoadContext& ctx) {
        if (!v.is_number_integer()) return ctx.Error("expected a whole number");
        if (!detail::FitsInteger<U>(v)) return ctx.Error("number " + v.dump() + " is out of range");
        out = v.get<U>();
        return true;
    }
    static Json Write(U v, SaveContext&) { return v; }
};

template <class U>
struct FieldCodec<U, std::enable_if_t<std::is_floating_point_v<U>>> {
    static bool Read(U& out, const Json& v, LoadContext& ctx) {
        if (!v.is_number()) return ctx.Error("expected a number");
        if (!detail::NumberInRange(v, out)) return ctx.Error("number " + v.dump() + " is out of range");
        return true;
    }
    static Json Write(U v, SaveContext&) { return static_cast<double>(v); }
};

template <>
struct FieldCodec<std::string> {
    static bool Read(std::string& out, const Json& v, LoadContext& ctx) {
        if (!v.is_string()) return ctx.Error("expected a string");
        out = v.get<std::string>();
        return true;
    }
    static Json Write(const std::string& v, SaveContext&) { return v; }
};

// Enumerations are read by member name or member number and written by name.
template <class E>
struct FieldCodec<E, std::enable_if_t<DescribedEnum<E>>> {
    static bool Read(E& out, const Json& v, LoadContext& ctx) {
        if (v.is_string()) {
            auto e = EnumParse<E>(v.get<std::string>());
            if (!e) return ctx.Error("unknown enumeration member \"" + v.get<std::string>() + "\"");
            out = *e;
            return true;
        }
        if (v.is_number_integer()) {
            using Under = std::underlying_type_t<E>;
            const bool fits = detail::FitsInteger<Under>(v);
            const E e = fits ? static_cast<E>(v.get<Under>()) : E{};
            if (!fits || !EnumIsMember(e)) return ctx.Error("no enumeration member has the number " + v.dump());
            out = e;
            return true;
        }
        return ctx.Error("expected an enumeration member name or number");
    }
    static Json Write(E v, SaveContext&) {
        auto n = EnumName(v);
        if (!n.empty()) return std::string(n);
        return static_cast<std::underlying_type_t<E>>(v);
    }
};

// Elements are read in place, so references inside them (resolved later)
// point at their final address.
template <class U>
struct FieldCodec<std::vector<U>> {
    static bool Read(std::vector<U>& out, const Json& v, LoadContext& ctx) {
        if (!v.is_array()) return ctx.Error("expected an array");
        if constexpr (std::is_same_v<U, bool>) {
            std::vector<bool> result(v.size());
            for (std::size_t i = 0; i < v.size(); ++i) {
                auto scope = ctx.Push(i);
                bool item = false;
                if (!FieldCodec<bool>::Read(item, v[i], ctx)) return false;
                result[i] = item;
            }
            out = std::move(result);
        } else {
            out.clear();
            out.resize(v.size());
            for (std::size_t i = 0; i < v.size(); ++i) {
                auto scope = ctx.Push(i);
                if (!FieldCodec<U>::Read(out[i], v[i], ctx)) return false;
            }
        }
        return true;
    }
    static Json Write(const std::vector<U>& v, SaveContext& ctx) {
        Json a = Json::array();
        for (const auto& item : v) a.push_back(FieldCodec<U>::Write(item, ctx));
        return a;
    }
};

// A plain struct (not an Object) that lists its fields in a static Describe:
//   struct DropChance { std::string item; float weight = 1;
//       static void Describe(TypeBuilder<DropChance>& t) { t.Field("item", &DropChance::item); ... } };
// Registering it in the TypeRegistry is optional.
template <class T>
concept DescribedStruct = std::is_class_v<T> && !std::is_base_of_v<Object, T> &&
                          requires(TypeBuilder<T>& b) { T::Describe(b); };

namespace detail {
template <class T>
const TypeInfo& StructType() {
    static const TypeInfo info = [] {
        TypeInfo t;
        t.name = ReadableTypeName(typeid(T));
        t.type = typeid(T);
        TypeBuilder<T> builder(t);
        T::Describe(builder);
        return t;
    }();
    return info;
}
}  // namespace detail

template <class T>
struct FieldCodec<T, std::enable_if_t<DescribedStruct<T>>> {
    static bool Read(T& out, const Json& v, LoadContext& ctx) {
        return ReadStructFields(detail::StructType<T>(), &out, v, ctx);
    }
    static Json Write(const T& v, SaveContext& ctx) { return WriteStructFields(detail::StructType<T>(), &v, ctx); }
};

}  // namespace sky
