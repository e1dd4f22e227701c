/*
 * Turns TrueType data into glyph metrics, text sizes and coverage bitmaps through stb_truetype.
 * Load reads the bytes and FromData checks them, sets up the parser and stores the vertical
 * metrics and ASCII glyph indices; the measuring and rasterising calls then read that state
 * without changing it. Metrics and bitmaps share the factor from Scale, so measured text and drawn
 * glyphs agree in size. Default keeps one shared font per style.
 */
#include "engine/render/Font.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include <stb_truetype.h>

#include "engine/log/Log.h"

namespace sky {

struct Font::Impl {
    std::vector<std::uint8_t> data;
    // Holds a pointer into data, so the bytes must stay at the same address for as long as the
    // font lives.
    stbtt_fontinfo info{};
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    // Glyph index per ASCII code, so common text skips the table search; 0 means the font has no
    // such glyph.
    std::array<int, 128> asciiGlyphs{};
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Font: cannot open {}", path);
        return nullptr;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromData(std::move(bytes), path);
}

std::shared_ptr<Font> Font::FromData(std::vector<std::uint8_t> data, const std::string& name) {
    // stb_truetype trusts the tables it reads; check the header and the
    // offset of the first face before handing the bytes over.
    const bool plausible = data.size() >= 12 && stbtt_GetNumberOfFonts(data.data()) >= 1 &&
                           stbtt_GetFontOffsetForIndex(data.data(), 0) >= 0 &&
                           static_cast<std::size_t>(stbtt_GetFontOffsetForIndex(data.data(), 0)) + 12 <= data.size();
    // The constructor is private, which rules out make_shared.
    std::shared_ptr<Font> font(new Font());
    // The bytes move in before stbtt_InitFont, because the parser keeps the pointer it is given.
    font->impl_->data = std::move(data);
    Impl& im = *font->impl_;
    // plausible is tested first, so the parser does not start on bytes that failed the header
    // check.
    if (!plausible || !stbtt_InitFont(&im.info, im.data.data(), stbtt_GetFontOffsetForIndex(im.data.data(), 0))) {
        Log::Error("Font: {} is not a TrueType font", name);
        return nullptr;
    }
    stbtt_GetFontVMetrics(&im.info, &im.ascent, &im.descent, &im.lineGap);
    // Scale divides by this height, so a font where it is zero or less is refused here.
    if (im.ascent - im.descent <= 0) {
        Log::Error("Font: {} has no usable vertical metrics", name);
        return nullptr;
    }
    for (int c = 0; c < 128; ++c) im.asciiGlyphs[c] = stbtt_FindGlyphIndex(&im.info, c);
    font->SetName(std::filesystem::path(name).stem().string());
    return font;
}

std::shared_ptr<Font> Font::Default(FontStyle style) {
    static std::map<FontStyle, std::shared_ptr<Font>> cache;
    static std::map<FontStyle, bool> tried;
    // A failed load is remembered too: the cached null comes back without another disk access or
    // logged error.
    if (tried[style]) return cache[style];
    tried[style] = true;

    const std::string dir = "/usr/share/fonts/truetype/dejavu/";
    const bool bold = style == FontStyle::Bold || style == FontStyle::BoldItalic;
    const bool italic = style == FontStyle::Italic || style == FontStyle::BoldItalic;
    std::shared_ptr<Font> font;
    if (italic) {
        const std::string file = dir + (bold ? "DejaVuSans-BoldOblique.ttf" : "DejaVuSans-Oblique.ttf");
        // Load would log an error for a missing file, which is no error here since the upright
        // face can step in.
        if (std::filesystem::exists(file)) font = Load(file);
    }
    if (!font) {
        const std::string file = dir + (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
        font = Load(file);
        // Also reached when the oblique file exists but cannot be parsed.
        if (font && italic) font->syntheticItalic_ = true;
    }
    cache[style] = font;
    return font;
}

float Font::Scale(float pixelSize) const {
    // Pixels per font unit, chosen so that ascent to descent spans pixelSize. Ascent 1900, descent
    // -500 and size 24 give 24 / 2400 = 0.01.
    return pixelSize / static_cast<float>(impl_->ascent - impl_->descent);
}

int Font::GlyphIndex(char32_t codepoint) const {
    if (codepoint < 128) return impl_->asciiGlyphs[codepoint];
    return stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint));
}

float Font::Ascent(float pixelSize) const { return impl_->ascent * Scale(pixelSize); }
float Font::Descent(float pixelSize) const { return impl_->descent * Scale(pixelSize); }
float Font::LineHeight(float pixelSize) const {
    return (impl_->ascent - impl_->descent + impl_->lineGap) * Scale(pixelSize);
}

bool Font::HasGlyph(char32_t codepoint) const { return GlyphIndex(codepoint) != 0; }

GlyphMetrics Font::Glyph(char32_t codepoint, float pixelSize) const {
    GlyphMetrics m;
    const int g = GlyphIndex(codepoint);
    // Index 0 is the font's fallback glyph; its advance and box are still filled in below.
    m.found = g != 0;
    const float s = Scale(pixelSize);
    int advance = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, g, &advance, &lsb);
    m.advance = advance * s;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Fails for a glyph without an outline, such as a space; the box then stays zero while the
    // advance is kept.
    if (stbtt_GetGlyphBox(&impl_->info, g, &x0, &y0, &x1, &y1)) {
        m.xMin = x0 * s;
        m.yMin = y0 * s;
        m.xMax = x1 * s;
        m.yMax = y1 * s;
    }
    return m;
}

float Font::Kerning(char32_t left, char32_t right, float pixelSize) const {
    return stbtt_GetGlyphKernAdvance(&impl_->info, GlyphIndex(left), GlyphIndex(right)) * Scale(pixelSize);
}

float Font::MeasureWidth(std::string_view utf8, float pixelSize) const {
    return Measure(utf8, pixelSize).x;
}

Vector2 Font::Measure(std::string_view utf8, float pixelSize, float lineSpacing) const {
    const std::vector<char32_t> cps = DecodeUtf8(utf8);
    const float s = Scale(pixelSize);
    float widest = 0.0f, line = 0.0f;
    int lines = 1;
    // Glyph before the current one on this line, or -1 at a line start, where there is nothing to
    // kern against.
    int prev = -1;
    for (char32_t c : cps) {
        if (c == U'\n') {
            widest = std::max(widest, line);
            line = 0.0f;
            prev = -1;
            ++lines;
            continue;
        }
        const int g = GlyphIndex(c);
        if (prev >= 0) line += stbtt_GetGlyphKernAdvance(&impl_->info, prev, g) * s;
        int advance = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&impl_->info, g, &advance, &lsb);
        line += advance * s;
        prev = g;
    }
    // The last line has no '\n' after it to record its width.
    widest = std::max(widest, line);
    // Empty text still counts as one line, and a trailing '\n' adds another.
    return {widest, LineHeight(pixelSize) * lineSpacing * static_cast<float>(lines)};
}

GlyphBitmap Font::Rasterize(char32_t codepoint, float pixelSize) const {
    GlyphBitmap b;
    const int g = GlyphIndex(codepoint);
    const float s = Scale(pixelSize);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&impl_->info, g, s, s, &x0, &y0, &x1, &y1);
    b.width = std::max(0, x1 - x0);
    b.height = std::max(0, y1 - y0);
    b.xOffset = x0;
    // A box from y0 = -10 to y1 = 3 reaches 3 pixels below the baseline: yOffset is -3 and height
    // 13.
    b.yOffset = -y1;  // stb boxes are y-down
    if (b.width == 0 || b.height == 0) return b;
    b.coverage.assign(static_cast<std::size_t>(b.width) * b.height, 0);
    stbtt_MakeGlyphBitmap(&impl_->info, b.coverage.data(), b.width, b.height, b.width, s, s, g);
    return b;
}

std::vector<char32_t> Font::DecodeUtf8(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t cp = 0;
        // Smallest code point that needs this many bytes; a lower result is an overlong form and
        // is rejected.
        char32_t minimum = 0;
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1; cp = c & 0x1F; minimum = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2; cp = c & 0x0F; minimum = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3; cp = c & 0x07; minimum = 0x10000;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool ok = true;
        std::size_t j = i + 1;
        for (int k = 0; ok && k < extra; ++k, ++j) {
            if (j >= s.size() || (static_cast<unsigned char>(s[j]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: E2 82 AC goes through 0x2 and 0x82 to 0x20AC.
            cp = (cp << 6) | (static_cast<unsigned char>(s[j]) & 0x3F);
        }
        if (!ok || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            // One replacement for the lead byte and the continuation bytes read after it.
            out.push_back(0xFFFD);
            // A byte that breaks the sequence is not consumed but decoded afresh: C3 41 gives
            // U+FFFD and then 'A'.
            i = ok ? j : std::max(i + 1, j);
            continue;
        }
        out.push_back(cp);
        i = j;
    }
    return out;
}

}  // namespace sky
