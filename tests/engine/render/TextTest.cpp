/*
 * Checks the way from text to pixels without opening a window: UTF-8 decoding, font metrics, line
 * layout, glyph baking and textures. Layout positions that depend on the font are computed from
 * its own metrics, not written as fixed numbers. The tests that measure or bake text need the
 * system font and stop early if it is missing. Broken files and buffers must give a null result
 * and one logged error per call, which a log capture counts.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/log/Log.h"
#include "engine/render/Font.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Texture.h"

namespace sky {
namespace {

// A malformed sequence yields one U+FFFD, and decoding resumes at the first byte that does not
// belong to it, so the 'a' after a cut sequence survives.
TEST(FontTest, DecodesUtf8AndReplacesMalformedSequences) {
    struct Case {
        const char* text;
        std::vector<char32_t> want;
    };
    const Case cases[] = {
        {"ab", {U'a', U'b'}},
        {"\xC3\xA9", {0xE9}},
        {"\xE2\x82\xAC", {0x20AC}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\xC3", {0xFFFD}},                 // cut short
        {"\xE2\x82" "a", {0xFFFD, U'a'}},   // missing continuation
        {"\xC0\xAF", {0xFFFD}},             // overlong
        {"\xED\xA0\x80", {0xFFFD}},         // surrogate
        {"\xFF" "b", {0xFFFD, U'b'}},
        {"\x80", {0xFFFD}},
    };
    for (const auto& c : cases) EXPECT_EQ(Font::DecodeUtf8(c.text), c.want) << c.text;
}

TEST(FontTest, MeasuresTextHeadlessFromTheSystemFont) {
    const auto font = Font::Default();
    ASSERT_TRUE(font) << "DejaVu Sans is missing (fonts-dejavu-core)";
    const float a = font->Glyph(U'A', 20).advance, v = font->Glyph(U'V', 20).advance;
    EXPECT_GT(a, 5.0f);
    EXPECT_LT(font->Kerning(U'A', U'V', 20), 0.0f);  // AV tucks in
    EXPECT_NEAR(font->MeasureWidth("AV", 20), a + v + font->Kerning(U'A', U'V', 20), 1e-3f);
    // Advances and kerning scale linearly with the size, so neither may be rounded to whole
    // pixels.
    EXPECT_NEAR(font->MeasureWidth("AV", 40), 2.0f * font->MeasureWidth("AV", 20), 1e-3f);
    const Vector2 two = font->Measure("AV\nA", 20);
    EXPECT_NEAR(two.x, font->MeasureWidth("AV", 20), 1e-3f);
    EXPECT_NEAR(two.y, 2.0f * font->LineHeight(20), 1e-3f);
    // Descent is negative, being below the baseline, so the font size is the full height from
    // descent to ascent.
    EXPECT_NEAR(font->Ascent(20) - font->Descent(20), 20.0f, 1e-3f);
    EXPECT_GT(Font::Default(FontStyle::Bold)->MeasureWidth("Hello", 20), font->MeasureWidth("Hello", 20));
    EXPECT_FALSE(font->HasGlyph(0x10FFFD));
}

TEST(FontTest, BadFontFilesGiveAnErrorNotACrash) {
    LogCapture log;
    EXPECT_EQ(Font::Load("/nonexistent/font.ttf"), nullptr);
    EXPECT_EQ(Font::FromData({1, 2, 3}, "tiny"), nullptr);
    std::vector<std::uint8_t> junk(4096, 0xAB);
    EXPECT_EQ(Font::FromData(junk, "junk"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
}

TEST(TextLayoutTest, AlignsLinesInTheRectAndWrapsAtSpaces) {
    const auto font = Font::Default();
    ASSERT_TRUE(font);
    OverlayText t;
    t.text = "one two three";
    t.fontSize = 20;
    // The rect spans x from 100 to 500 and y from 50 to 150, with y pointing up, so its top edge
    // is 150.
    t.rect = Rect(100, 50, 400, 100);
    auto glyphs = TextLayout::Layout(t);
    // Spaces get an entry too: 11 letters and 2 spaces.
    ASSERT_EQ(glyphs.size(), 13u);
    EXPECT_FLOAT_EQ(glyphs[0].origin.x, 100.0f);
    EXPECT_NEAR(glyphs[0].origin.y, 150.0f - font->Ascent(20), 1e-3f);  // top aligned

    t.alignX = TextAlignX::Right;
    t.alignY = TextAlignY::Bottom;
    glyphs = TextLayout::Layout(t);
    const float width = font->MeasureWidth(t.text, 20);
    EXPECT_NEAR(glyphs[0].origin.x, 500.0f - width, 1e-3f);
    EXPECT_NEAR(glyphs[0].origin.y, 50.0f - font->Descent(20), 1e-3f);

    t.alignX = TextAlignX::Center;
    t.alignY = TextAlignY::Middle;
    t.wrap = true;
    // The extra pixel keeps rounding from pushing "two" onto the next line. The space at the break
    // belongs to neither line.
    t.rect.width = font->MeasureWidth("one two", 20) + 1.0f;
    const auto lines = TextLayout::Lines(*font, U"one two three", 20, t.rect.width, true);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], U"one two");
    EXPECT_EQ(lines[1], U"three");
    glyphs = TextLayout::Layout(t);
    EXPECT_NEAR(glyphs[0].origin.y - glyphs.back().origin.y, font->LineHeight(20), 1e-3f);
    // A word wider than the rect breaks between letters.
    EXPECT_EQ(TextLayout::Lines(*font, U"abcdefgh", 20, font->MeasureWidth("abc", 20) + 0.5f, true).size(), 3u);
    // The newline at the end opens an empty third line.
    EXPECT_EQ(TextLayout::Lines(*font, U"a\nb\n", 20, 0, false).size(), 3u);
}

TEST(FontAtlasTest, BakesEachGlyphOnceIntoThePageWithCoverageInAlpha) {
    const auto font = Font::Default();
    ASSERT_TRUE(font);
    FontAtlas atlas(256);
    const AtlasGlyph& a = atlas.Glyph(*font, U'A', 32);
    ASSERT_TRUE(a.hasBitmap);
    // The same address shows that the entry was cached. The reference is used again below after
    // more glyphs were added, so entries must not move.
    EXPECT_EQ(&atlas.Glyph(*font, U'A', 32), &a);
    EXPECT_EQ(atlas.glyphCount(), 1u);
    EXPECT_FALSE(atlas.Glyph(*font, U' ', 32).hasBitmap);
    EXPECT_GT(atlas.Glyph(*font, U' ', 32).advance, 0.0f);
    const Texture& page = *atlas.pages()[0];
    // Some pixel inside the glyph box is covered, all are white.
    int covered = 0;
    // The uv box runs from 0 to 1 across the 256-pixel page, so multiplying gives pixel bounds.
    const int x0 = static_cast<int>(a.uv.xMin() * 256), x1 = static_cast<int>(a.uv.xMax() * 256);
    const int y0 = static_cast<int>(a.uv.yMin() * 256), y1 = static_cast<int>(a.uv.yMax() * 256);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Color c = page.GetPixel(x, y);
            EXPECT_EQ(c.r, 1.0f);
            covered += c.a > 0.5f;
        }
    EXPECT_GT(covered, 20);
    EXPECT_NEAR(a.y1, std::ceil(font->Glyph(U'A', 32).yMax), 1.0f);
    // Enough glyphs spill onto a second page.
    for (char32_t c = U'A'; c <= U'z'; ++c) atlas.Glyph(*font, c, 64);
    // 'A' to 'z' makes 58 glyphs at size 64, more than one 256-pixel page can hold.
    EXPECT_GT(atlas.pages().size(), 1u);
}

TEST(TextureTest, CorruptImagesGiveAnErrorAndPixelsStayBottomRowFirst) {
    LogCapture log;
    const std::uint8_t junk[] = {0x89, 'P', 'N', 'G', 0, 1, 2, 3};
    EXPECT_EQ(Texture::Decode(junk, sizeof(junk), "junk.png"), nullptr);
    EXPECT_EQ(Texture::Load("/nonexistent.png"), nullptr);
    // A 2 x 2 image has four pixels, which three bytes cannot fill.
    EXPECT_EQ(Texture::FromPixels(2, 2, std::vector<std::uint8_t>(3)), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
    Texture t(2, 2, Color::black());
    t.SetPixel(0, 0, Color::red());
    // Pixel (0, 0) comes first in storage, and its first byte is the red channel.
    EXPECT_EQ(t.pixels()[0], 255);
    EXPECT_EQ(t.GetPixel(-5, -5), Color::red());  // clamped
}

}  // namespace
}  // namespace sky
