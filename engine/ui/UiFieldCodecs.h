#pragma once
// JSON codecs for the field types of the UI components: math values and
// references come from the core (MathCodecs.h, RefCodec.h); sprites are
// read by path here.
#include <memory>

#include "engine/core/FieldCodec.h"
#include "engine/core/MathCodecs.h"
#include "engine/core/RefCodec.h"

namespace sky {

class Sprite;

// Sprites by path (SpriteLibrary); "" or null is no sprite. A path that
// does not load is an error of the file being read.
template <>
struct FieldCodec<std::shared_ptr<Sprite>> {
    static bool Read(std::shared_ptr<Sprite>& out, const Json& v, LoadContext& ctx);
    static Json Write(const std::shared_ptr<Sprite>& s, SaveContext& ctx);
};

}  // namespace sky
