#pragma once
// Generated sprite shapes, so screens can be authored without an art
// pipeline: white coverage (anti-aliased) that an Image tints.
#include <memory>
#include <string>

#include "engine/core/EnumTable.h"
#include "engine/math/Vector4.h"

namespace sky {

class Sprite;

enum class SpriteShapeKind { Solid, RoundedRect, Circle, Ring, Arrow, Glyph };

template <>
struct EnumTraits<SpriteShapeKind> {
    static constexpr EnumMember<SpriteShapeKind> members[] = {
        {SpriteShapeKind::Solid, "Solid"},   {SpriteShapeKind::RoundedRect, "RoundedRect"},
        {SpriteShapeKind::Circle, "Circle"}, {SpriteShapeKind::Ring, "Ring"},
        {SpriteShapeKind::Arrow, "Arrow"},   {SpriteShapeKind::Glyph, "Glyph"},
    };
};

struct SpriteShape {
    SpriteShapeKind kind = SpriteShapeKind::Solid;
    int width = 64;
    int height = 64;
    float radius = 12.0f;     // corner radius (RoundedRect)
    float thickness = 8.0f;   // ring width (Ring)
    std::string glyph;        // UTF-8 character (Glyph), drawn with the default font
    // Slicing border in pixels (left, bottom, right, top); negative: chosen
    // by the shape (the corner radius for rounded rectangles, none otherwise).
    Vector4 border{-1, -1, -1, -1};
    float pixelsPerUnit = 100.0f;

    // Rasterises the shape into a new texture and wraps it in a sprite.
    // Sizes are clamped to 1..2048; an empty or unknown glyph gives an
    // empty (transparent) sprite with a logged warning.
    std::shared_ptr<Sprite> Build() const;
};

}  // namespace sky
