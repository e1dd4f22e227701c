#pragma once
// TrueType font (stb_truetype): glyph metrics, kerning, text measurement and
// glyph rasterisation on the CPU, so the UI toolkit can lay text out headless.
// The GL backend bakes rasterised glyphs into an atlas per font and pixel size.
// Units are pixels; y grows up from the baseline.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector2.h"

namespace sky {

enum class FontStyle { Normal, Bold, Italic, BoldItalic };

struct GlyphMetrics {
    bool found = false;    // false: the font has no glyph (metrics are those of the fallback box)
    float advance = 0.0f;  // pen advance
    // Ink box relative to the pen position on the baseline (y up).
    float xMin = 0.0f;
    float yMin = 0.0f;
    float xMax = 0.0f;
    float yMax = 0.0f;
};

// 8-bit coverage, rows top-down as rasterised; placed with its box at
// (pen.x + xOffset, baseline + yOffset) where yOffset is the bottom edge (y up).
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int xOffset = 0;
    int yOffset = 0;
    std::vector<std::uint8_t> coverage;
};

class Font : public Object {
public:
    ~Font() override;

    // Loads a .ttf file; null with a logged error when missing or not a font.
    static std::shared_ptr<Font> Load(const std::string& path);
    // Parses font data held in memory; null with a logged error when invalid.
    static std::shared_ptr<Font> FromData(std::vector<std::uint8_t> data, const std::string& name);
    // DejaVu Sans from the system in the given style, loaded once per run.
    // Italic styles use the oblique files when installed, else the upright
    // face (the renderer then slants it: see syntheticItalic()). Null when the
    // system has no DejaVu fonts.
    static std::shared_ptr<Font> Default(FontStyle style = FontStyle::Normal);

    // True when this face is upright but stands in for an italic style.
    bool syntheticItalic() const { return syntheticItalic_; }

    float Ascent(float pixelSize) const;   // above the baseline, positive
    float Descent(float pixelSize) const;  // below the baseline, negative
    float LineHeight(float pixelSize) const;  // ascent - descent + line gap

    bool HasGlyph(char32_t codepoint) const;
    GlyphMetrics Glyph(char32_t codepoint, float pixelSize) const;
    float Kerning(char32_t left, char32_t right, float pixelSize) const;

    // Width of the widest line ('\n' separates lines), kerning included.
    float MeasureWidth(std::string_view utf8, float pixelSize) const;
    // Widest line by the height of all lines (lineSpacing scales LineHeight).
    Vector2 Measure(std::string_view utf8, float pixelSize, float lineSpacing = 1.0f) const;

    GlyphBitmap Rasterize(char32_t codepoint, float pixelSize) const;

    // UTF-8 to code points; malformed sequences become U+FFFD.
    static std::vector<char32_t> DecodeUtf8(std::string_view utf8);

private:
    struct Impl;
    Font();
    float Scale(float pixelSize) const;
    int GlyphIndex(char32_t codepoint) const;

    std::unique_ptr<Impl> impl_;
    bool syntheticItalic_ = false;
};

}  // namespace sky
