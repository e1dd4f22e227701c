/*
 * Converts a JSON path into a shared sprite through SpriteLibrary, and a sprite back into its
 * asset path.
 */
#include "engine/ui/UiFieldCodecs.h"

#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteLibrary.h"

namespace sky {

bool FieldCodec<std::shared_ptr<Sprite>>::Read(std::shared_ptr<Sprite>& out, const Json& v, LoadContext& ctx) {
    if (v.is_null() || (v.is_string() && v.get<std::string>().empty())) {
        out = nullptr;
        return true;
    }
    if (!v.is_string()) return ctx.Error("expected a sprite path");
    auto s = SpriteLibrary::Get(v.get<std::string>());
    // The error returns before `out` is assigned, so the field keeps its earlier value.
    if (!s) return ctx.Error("sprite \"" + v.get<std::string>() + "\" does not load");
    out = std::move(s);
    return true;
}

Json FieldCodec<std::shared_ptr<Sprite>>::Write(const std::shared_ptr<Sprite>& s, SaveContext&) {
    // A sprite without a path could not be looked up again on load, so it is written as null.
    if (!s || s->assetPath().empty()) return nullptr;
    return s->assetPath();
}

}  // namespace sky
