#pragma once
// Field codec for std::optional<U>: `null` (or a field the file omits) is
// no value, anything else is read as U. For settings where "not set" differs
// from every value, an empty text included.
#include <optional>

#include "engine/core/FieldCodec.h"

namespace sky {

template <class U>
struct FieldCodec<std::optional<U>> {
    static bool Read(std::optional<U>& out, const Json& v, LoadContext& ctx) {
        if (v.is_null()) {
            out.reset();
            return true;
        }
        U value{};
        if (!FieldCodec<U>::Read(value, v, ctx)) return false;
        out = std::move(value);
        return true;
    }
    static Json Write(const std::optional<U>& v, SaveContext& ctx) {
        return v ? FieldCodec<U>::Write(*v, ctx) : Json(nullptr);
    }
};

}  // namespace sky
