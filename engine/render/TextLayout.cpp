/*
 * Turns a text run into placed glyphs in two passes: the string is cut into lines, then each line
 * gets a start x from its alignment and a baseline y, and a pen walks along it. Both passes use
 * the same kerning and advance sums, so a line is drawn as wide as it was measured for wrapping
 * and alignment. Nothing is kept between calls.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>

namespace sky {

// Kerning applies between neighbours only: advances 10 and 8 with a kerning of -1 make 17. An
// empty line measures 0.
float TextLayout::LineWidth(const Font& font, const std::u32string& line, float pixelSize) {
    float w = 0.0f;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (i > 0) w += font.Kerning(line[i - 1], line[i], pixelSize);
        w += font.Glyph(line[i], pixelSize).advance;
    }
    return w;
}

std::vector<std::u32string> TextLayout::Lines(const Font& font, const std::u32string& text, float pixelSize,
                                              float maxWidth, bool wrap) {
    std::vector<std::u32string> out;
    std::u32string para;
    auto flushParagraph = [&](const std::u32string& p) {
        if (!wrap || maxWidth <= 0.0f) {
            out.push_back(p);
            return;
        }
        std::u32string line;
        std::size_t i = 0;
        while (i <= p.size()) {
            // Next word (up to a space or the end).
            std::size_t j = i;
            while (j < p.size() && p[j] != U' ') ++j;
            std::u32string word = p.substr(i, j - i);
            std::u32string candidate = line.empty() ? word : line + U' ' + word;
            if (LineWidth(font, candidate, pixelSize) <= maxWidth || (line.empty() && word.empty())) {
                line = std::move(candidate);
            } else {
                if (!line.empty()) out.push_back(line);
                line.clear();
                // A word too wide for a line of its own breaks between letters.
                while (!word.empty() && LineWidth(font, word, pixelSize) > maxWidth) {
                    // Taking at least one letter makes the loop end even when maxWidth is narrower
                    // than a glyph. With letters 10 wide and maxWidth 25, "abcde" gives "ab" and
                    // "cd", and "e" starts the next line.
                    std::size_t n = 1;
                    while (n < word.size() && LineWidth(font, word.substr(0, n + 1), pixelSize) <= maxWidth) ++n;
                    out.push_back(word.substr(0, n));
                    word.erase(0, n);
                }
                line = std::move(word);
            }
            i = j + 1;
        }
        out.push_back(line);
    };
    for (char32_t c : text) {
        if (c == U'\n') {
            flushParagraph(para);
            para.clear();
        } else if (c != U'\r') {
            para.push_back(c);
        }
    }
    // The last paragraph has no '\n' behind it. This flush also guarantees at least one line, so
    // Layout can subtract 1 from the count.
    flushParagraph(para);
    return out;
}

std::vector<OverlayGlyph> TextLayout::Layout(const OverlayText& text) {
    std::vector<OverlayGlyph> glyphs;
    const auto font = Font::Default(text.style());
    if (!font || text.text.empty() || !(text.fontSize > 0.0f)) return glyphs;
    const float size = text.fontSize;
    const std::vector<char32_t> cps = Font::DecodeUtf8(text.text);
    const auto lines = Lines(*font, std::u32string(cps.begin(), cps.end()), size, text.rect.width, text.wrap);

    const float ascent = font->Ascent(size);
    const float descent = font->Descent(size);
    const float lineHeight = font->LineHeight(size) * text.lineSpacing;
    // Descent is negative below the baseline. Three lines with ascent 12, descent -4 and line
    // height 20 take 2 * 20 + 16 = 56; centred at y 50, top is 78 and the baselines are 66, 46 and
    // 26.
    const float contentHeight = static_cast<float>(lines.size() - 1) * lineHeight + (ascent - descent);
    float top = text.rect.yMax();
    if (text.alignY == TextAlignY::Middle) top = text.rect.center().y + contentHeight * 0.5f;
    else if (text.alignY == TextAlignY::Bottom) top = text.rect.yMin() + contentHeight;

    for (std::size_t li = 0; li < lines.size(); ++li) {
        const std::u32string& line = lines[li];
        const float width = LineWidth(*font, line, size);
        float x = text.rect.xMin();
        if (text.alignX == TextAlignX::Center) x = text.rect.center().x - width * 0.5f;
        else if (text.alignX == TextAlignX::Right) x = text.rect.xMax() - width;
        const float baseline = top - ascent - static_cast<float>(li) * lineHeight;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (i > 0) x += font->Kerning(line[i - 1], line[i], size);
            glyphs.push_back({line[i], {x, baseline}, size, text.style(), text.color});
            x += font->Glyph(line[i], size).advance;
        }
    }
    return glyphs;
}

}  // namespace sky
