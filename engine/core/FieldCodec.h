#pragma once
// JSON codecs for serialized field types. Specialise FieldCodec<U> for new
// field kinds: Read returns false and reports through ctx.Error when the
// JSON value does not fit; Write produces the value Read accepts.
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/EnumTable.h"
#include "engine/core/LoadContext.h"
#include "engine/core/TypeInfo.h"

namespace sky {

template <class U, class Enable = void>
struct FieldCodec;  // no codec for this field type: add a specialisation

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
        out = v.get<U>();
        return true;
    }
    static Json Write(U v, SaveContext&) { return v; }
};

template <class U>
struct FieldCodec<U, std::enable_if_t<std::is_floating_point_v<U>>> {
    static bool Read(U& out, const Json& v, LoadContext& ctx) {
        if (!v.is_number()) return ctx.Error("expected a number");
        out = v.get<U>();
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

// Enumerations are read by member name or number and written by name.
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
            out = static_cast<E>(v.get<std::underlying_type_t<E>>());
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

template <class U>
struct FieldCodec<std::vector<U>> {
    static bool Read(std::vector<U>& out, const Json& v, LoadContext& ctx) {
        if (!v.is_array()) return ctx.Error("expected an array");
        std::vector<U> result;
        result.reserve(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            auto scope = ctx.Push(i);
            U item{};
            if (!FieldCodec<U>::Read(item, v[i], ctx)) return false;
            result.push_back(std::move(item));
        }
        out = std::move(result);
        return true;
    }
    static Json Write(const std::vector<U>& v, SaveContext& ctx) {
        Json a = Json::array();
        for (const auto& item : v) a.push_back(FieldCodec<U>::Write(item, ctx));
        return a;
    }
};

}  // namespace sky
