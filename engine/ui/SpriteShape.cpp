/*
 * Draws a shape into an RGBA buffer that is white throughout and carries the shape in its alpha
 * channel, then wraps it in a sprite. Solid keeps the initial opaque fill, Glyph copies coverage
 * from the default font, and the other kinds count how many sample points of each pixel pass the
 * inside test. The slicing border is settled last, because its automatic value depends on the
 * clamped radius.
 */
#include "engine/ui/SpriteShape.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/log/Log.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"

namespace sky {

namespace {

// Gives 16 samples per pixel, so edges have 17 possible alpha levels. Cost grows with the square
// of this number.
constexpr int kSamples = 4;  // per axis, per pixel

// Signed distance to a rounded box centred at the origin (negative inside).
float RoundedBox(float px, float py, float hx, float hy, float r) {
    // fabs folds the point into one quadrant; q is then its offset from the centre of that
    // corner's arc. With a half size of 32 and r = 12, the edge point (32, 0) gives q = (12, -20)
    // and distance 0, while the corner (32, 32) gives about 4.97, outside.
    const float qx = std::fabs(px) - hx + r;
    const float qy = std::fabs(py) - hy + r;
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

bool InTriangle(float px, float py, float ax, float ay, float bx, float by, float cx, float cy) {
    const auto side = [](float x1, float y1, float x2, float y2, float x, float y) {
        return (x2 - x1) * (y - y1) - (y2 - y1) * (x - x1);
    };
    const float d1 = side(ax, ay, bx, by, px, py);
    const float d2 = side(bx, by, cx, cy, px, py);
    const float d3 = side(cx, cy, ax, ay, px, py);
    // A point inside lies on the same side of all three edges, whichever way the corners wind.
    // Zero sets neither flag, so points on an edge count as inside.
    const bool neg = d1 < 0 || d2 < 0 || d3 < 0;
    const bool pos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

}  // namespace

std::shared_ptr<Sprite> SpriteShape::Build() const {
    const int w = std::clamp(width, 1, 2048);
    const int h = std::clamp(height, 1, 2048);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4, 255);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const float cx = fw * 0.5f, cy = fh * 0.5f;
    // Limited to half the shorter side: radius 20 in a 64x32 shape becomes 16.
    const float r = std::clamp(radius, 0.0f, std::min(cx, cy));
    const float outer = std::min(cx, cy);
    // A thickness of at least the outer radius gives 0, which fills the ring into a disc.
    const float inner = std::max(0.0f, outer - thickness);

    auto inside = [&](float x, float y) -> bool {
        switch (kind) {
            case SpriteShapeKind::Solid: return true;
            case SpriteShapeKind::RoundedRect: return RoundedBox(x - cx, y - cy, cx, cy, r) <= 0.0f;
            case SpriteShapeKind::Circle: {
                const float dx = x - cx, dy = y - cy;
                return dx * dx + dy * dy <= outer * outer;
            }
            case SpriteShapeKind::Ring: {
                const float dx = x - cx, dy = y - cy;
                const float d2 = dx * dx + dy * dy;
                return d2 <= outer * outer && d2 >= inner * inner;
            }
            case SpriteShapeKind::Arrow: {
                // Points right: a shaft over the left half, a head over the right half.
                const bool shaft = x <= fw * 0.55f && std::fabs(y - cy) <= fh * 0.18f;
                // The head starts at 0.45 of the width and the shaft ends at 0.55, so they overlap
                // without a seam.
                const bool head = InTriangle(x, y, fw * 0.45f, 0.0f, fw * 0.45f, fh, fw, cy);
                return shaft || head;
            }
            case SpriteShapeKind::Glyph: return false;
        }
        return false;
    };

    if (kind == SpriteShapeKind::Glyph) {
        std::fill(rgba.begin(), rgba.end(), 0);
        // Transparent pixels stay white so that texture filtering does not blend dark fringes into
        // the glyph's edges.
        for (std::size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
        const auto cps = Font::DecodeUtf8(glyph);
        const auto font = Font::Default();
        if (cps.empty() || !font || !font->HasGlyph(cps.front())) {
            Log::Warning("SpriteShape: no glyph for \"{}\"; the sprite is empty", glyph);
        } else {
            // Largest size whose ink box fits the texture.
            float size = fh;
            GlyphBitmap bmp = font->Rasterize(cps.front(), size);
            for (int i = 0; i < 6 && (bmp.width > w || bmp.height > h) && bmp.width > 0 && bmp.height > 0; ++i) {
                // Scales by the tighter side with a 5% margin: an 80x50 bitmap at size 64 in a
                // 64x64 texture gives 64 * 0.95 * 0.8 = 48.64. The loop only shrinks, at most six
                // times.
                size *= 0.95f * std::min(fw / static_cast<float>(bmp.width), fh / static_cast<float>(bmp.height));
                bmp = font->Rasterize(cps.front(), size);
            }
            const int ox = (w - bmp.width) / 2, oy = (h - bmp.height) / 2;
            for (int by = 0; by < bmp.height; ++by)
                for (int bx = 0; bx < bmp.width; ++bx) {
                    const int tx = ox + bx, ty = oy + (bmp.height - 1 - by);  // bitmap rows are top-down
                    // If the bitmap is still too large after the last try, the offsets go negative
                    // and the overhang is cropped here.
                    if (tx < 0 || ty < 0 || tx >= w || ty >= h) continue;
                    rgba[(static_cast<std::size_t>(ty) * w + tx) * 4 + 3] =
                        bmp.coverage[static_cast<std::size_t>(by) * bmp.width + bx];
                }
        }
    } else if (kind != SpriteShapeKind::Solid) {
        constexpr float step = 1.0f / kSamples;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int hits = 0;
                for (int sy = 0; sy < kSamples; ++sy)
                    for (int sx = 0; sx < kSamples; ++sx)
                        if (inside(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) * step,
                                   static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) * step))
                            ++hits;
                // Adding half the divisor rounds to nearest: 8 of 16 hits give (2040 + 8) / 16 =
                // 128, and 16 hits give 255.
                rgba[(static_cast<std::size_t>(y) * w + x) * 4 + 3] =
                    static_cast<std::uint8_t>((hits * 255 + kSamples * kSamples / 2) / (kSamples * kSamples));
            }
    }

    Vector4 b = border;
    // One negative side replaces all four, so a partly given border is not kept.
    if (b.x < 0 || b.y < 0 || b.z < 0 || b.w < 0) {
        const float auto_b = kind == SpriteShapeKind::RoundedRect ? std::ceil(r) : 0.0f;
        b = Vector4(auto_b, auto_b, auto_b, auto_b);
    }
    auto tex = Texture::FromPixels(w, h, std::move(rgba));
    return Sprite::Create(std::move(tex), Rect(0, 0, fw, fh), b, pixelsPerUnit);
}

}  // namespace sky
