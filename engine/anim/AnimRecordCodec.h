#pragma once
// JSON codec for the plain authored records of this module (keys, curves,
// states, tracks...): a record lists its fields in `static void
// Describe(TypeBuilder<T>&)`, and `FieldCodec<T>` derives from
// RecordCodec<T>. Members missing from the JSON keep their defaults; an
// unknown member is an error naming its path. A record may check itself
// after reading with `bool OnAfterRead(LoadContext&)`.
#include <concepts>
#include <string>

#include "engine/core/FieldCodec.h"
#include "engine/core/TypeBuilder.h"

namespace sky::detail {

template <class T>
struct RecordCodec {
    static const TypeInfo& Fields() {
        static const TypeInfo info = [] {
            TypeInfo i;
            TypeBuilder<T> b(i);
            T::Describe(b);
            return i;
        }();
        return info;
    }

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

}  // namespace sky::detail
