#pragma once
// Whether the engine has a JSON codec for a field type yet. Types whose codec
// is still missing (math types, handles) describe those fields only once it
// exists, so their tables never refer to an undefined codec.
#include <string>

#include "engine/core/FieldCodec.h"
#if __has_include("engine/core/MathCodecs.h")
#include "engine/core/MathCodecs.h"
#endif
#if __has_include("engine/core/RefCodec.h")
#include "engine/core/RefCodec.h"
#endif

namespace sky {

template <class U>
concept HasFieldCodec = requires { &FieldCodec<U>::Read; };

}  // namespace sky

namespace sky {

// t.Field(name, member) once the engine can read and write U; nothing before.
template <class Builder, class U, class T>
void FieldIfCodec(Builder& t, std::string name, U T::*member) {
    if constexpr (HasFieldCodec<U>) t.Field(std::move(name), member);
}

}  // namespace sky
