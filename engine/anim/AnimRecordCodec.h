#pragma once
// JSON codec for the plain authored records of this module (keys, curves,
// states, tracks...): a record lists its fields in `static void
// Describe(TypeBuilder<T>&)`, and `FieldCodec<T>` derives from
// RecordCodec<T>. Members missing from the JSON keep their defaults; an
// unknown member is an error naming its path. Rules on the values are field
// and class checks in Describe (engine/core/FieldBuilder.h); a record that
// must tidy itself after reading (sorting its keys) has
// `bool OnAfterRead(LoadContext&)`.
//
// Lists of records are std::deque, so a reference handed out by a builder
// (AddState, AddTransition, Add*Track...) stays valid while more are added.
// A record whose items must be told apart by one member names it with
//   static constexpr const char* kKeyField = "name";
//   const std::string& RecordKey() const { return name; }
// and a list of them refuses two items with the same key.
#include <concepts>
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "engine/core/FieldCodec.h"
#include "engine/core/TypeBuilder.h"

namespace sky::detail {

template <class T>
struct RecordCodec {
    static const TypeInfo& Fields() { return StructType<T>(); }

    static bool Read(T& out, const Json& v, LoadContext& ctx) {
        if (!v.is_object()) return ctx.Error("expected an object");
        const TypeInfo& info = Fields();
        for (auto it = v.begin(); it != v.end(); ++it) {
            const FieldInfo* field = nullptr;
            for (const auto& f : info.fields)
                if (f.name == it.key()) field = &f;
            if (!field) return ctx.Error("unknown field \"" + it.key() + "\"");
            auto scope = ctx.Push(it.key());
            if (!field->read(&out, it.value(), ctx)) return false;
        }
        if constexpr (requires(T& t, LoadContext& c) { { t.OnAfterRead(c) } -> std::same_as<bool>; })
            return out.OnAfterRead(ctx);
        return true;
    }

    static Json Write(const T& v, SaveContext& ctx) {
        Json o = Json::object();
        for (const auto& f : Fields().fields) o[f.name] = f.write(&v, ctx);
        return o;
    }
};

template <class U>
concept KeyedRecord = requires(const U& u) {
    { u.RecordKey() } -> std::convertible_to<std::string_view>;
    { U::kKeyField } -> std::convertible_to<const char*>;
};

}  // namespace sky::detail

namespace sky {

// Items are read in place, so references inside them (resolved after the
// file is read) point at their final address.
template <class U>
struct FieldCodec<std::deque<U>> {
    static bool Read(std::deque<U>& out, const Json& v, LoadContext& ctx) {
        if (!v.is_array()) return ctx.Error("expected an array");
        out.clear();
        out.resize(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            auto scope = ctx.Push(i);
            if (!FieldCodec<U>::Read(out[i], v[i], ctx)) return false;
        }
        if constexpr (detail::KeyedRecord<U>) {
            for (std::size_t i = 1; i < out.size(); ++i)
                for (std::size_t j = 0; j < i; ++j) {
                    const std::string_view key = out[i].RecordKey();
                    if (key != std::string_view(out[j].RecordKey())) continue;
                    auto item = ctx.Push(i);
                    auto member = ctx.Push(std::string(U::kKeyField));
                    return ctx.Error("\"" + std::string(key) + "\" is already used by item " + std::to_string(j));
                }
        }
        return true;
    }
    static Json Write(const std::deque<U>& v, SaveContext& ctx) {
        Json a = Json::array();
        for (const auto& item : v) a.push_back(FieldCodec<U>::Write(item, ctx));
        return a;
    }
};

}  // namespace sky
