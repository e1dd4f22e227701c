/*
 * Turns tagged text into positioned glyphs in two stages. Shape parses the runs into one flat list
 * of items, adds kerning, breaks the list into lines and measures each line; it knows nothing of
 * alignment or of the rectangle's height. Layout then drops lines that do not fit, aligns the rest
 * and emits the visible glyphs. The preferred sizes and the best-fit search run Shape alone and
 * read its totals, so they measure by the same rules that drawing uses. Apart from the cached
 * fonts, no state survives a call.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Font.h"
#include "engine/ui/RichText.h"

namespace sky {

namespace {

// Tags only add to the label's own style: an italic run in a Bold label gives BoldItalic, and no
// run can take the bold away.
FontStyle Combine(FontStyle base, bool bold, bool italic) {
    const bool b = bold || base == FontStyle::Bold || base == FontStyle::BoldItalic;
    const bool i = italic || base == FontStyle::Italic || base == FontStyle::BoldItalic;
    if (b && i) return FontStyle::BoldItalic;
    if (b) return FontStyle::Bold;
    if (i) return FontStyle::Italic;
    return FontStyle::Normal;
}

const Font* FontFor(FontStyle style) {
    static std::shared_ptr<Font> fonts[4];
    static bool loaded[4] = {false, false, false, false};
    const int i = static_cast<int>(style);
    // The flag is kept apart from the pointer so that a style whose font and Normal fallback both
    // failed is not tried again; callers then get null and use estimated metrics.
    if (!loaded[i]) {
        fonts[i] = Font::Default(style);
        if (!fonts[i]) fonts[i] = Font::Default(FontStyle::Normal);
        loaded[i] = true;
    }
    return fonts[i].get();
}

struct Item {
    char32_t cp;
    float size;
    FontStyle style;
    Color color;
    bool tagged;
    bool noBreak;
    float advance;
    float x = 0;  // pen position within its line
};

struct Line {
    std::size_t begin = 0, end = 0;  // items [begin, end)
    float width = 0;
    float ascent = 0;
    float descent = 0;
    float height = 0;
};

struct Shaped {
    std::vector<Item> items;
    std::vector<Line> lines;
    float totalHeight = 0;
    float width = 0;
};

// Descent is negative, below the baseline, which is why Shape takes the minimum of the descents.
// Without a font, size 10 gives 8, -2 and 12.
void Metrics(const Item& it, float& asc, float& desc, float& lh) {
    const Font* f = FontFor(it.style);
    if (!f) {
        asc = it.size * 0.8f;
        desc = -it.size * 0.2f;
        lh = it.size * 1.2f;
        return;
    }
    asc = f->Ascent(it.size);
    desc = f->Descent(it.size);
    lh = f->LineHeight(it.size);
}

Shaped Shape(std::string_view text, const TextSettings& s, float maxWidth) {
    Shaped out;
    for (const RichTextRun& run : RichText::Parse(text, s.richText)) {
        const float size = run.ResolveSize(s.fontSize);
        const FontStyle style = Combine(s.fontStyle, run.bold, run.italic);
        // A tag's alpha is multiplied by the label's, so fading the label fades tagged text too:
        // 0.5 in a label at 0.5 gives 0.25.
        const Color color = run.color ? Color(run.color->r, run.color->g, run.color->b, run.color->a * s.color.a) : s.color;
        const Font* f = FontFor(style);
        for (char32_t cp : Font::DecodeUtf8(run.text)) {
            Item it{cp, size, style, color, run.color.has_value(), run.noBreak, 0};
            if (cp != U'\n') it.advance = f ? f->Glyph(cp, size).advance : size * 0.5f;
            out.items.push_back(it);
        }
    }
    // Kerning between neighbours of one size and style.
    for (std::size_t i = 1; i < out.items.size(); ++i) {
        // The correction goes into the left item's advance before lines are broken, so the
        // wrapping and width sums below include it.
        Item& a = out.items[i - 1];
        const Item& b = out.items[i];
        if (a.size == b.size && a.style == b.style && a.cp != U'\n' && b.cp != U'\n')
            if (const Font* f = FontFor(a.style)) a.advance += f->Kerning(a.cp, b.cp, a.size);
    }

    // A width of zero or less means no wrapping; the preferred size methods pass 0 for this.
    const bool wrap = s.wrap && maxWidth > 0;
    Line line;
    float pen = 0;
    std::size_t lastBreak = SIZE_MAX;  // index of the space after which the line may break
    // Closes the line at end (exclusive) and opens one at next. The two differ only for '\n',
    // which so belongs to no line.
    auto finish = [&](std::size_t end, std::size_t next) {
        line.end = end;
        // Width without trailing spaces.
        float w = 0;
        // Leading and inner spaces still count, as they are already part of x; a line of spaces
        // alone has width 0.
        for (std::size_t k = line.begin; k < end; ++k)
            if (out.items[k].cp != U' ' && out.items[k].cp != U'\n') w = std::max(w, out.items[k].x + out.items[k].advance);
        line.width = w;
        out.lines.push_back(line);
        line = Line();
        line.begin = next;
        pen = 0;
        lastBreak = SIZE_MAX;
    };
    for (std::size_t i = 0; i < out.items.size(); ++i) {
        Item& it = out.items[i];
        if (it.cp == U'\n') {
            it.x = pen;
            finish(i, i + 1);
            continue;
        }
        // Spaces never start a new line, they hang past the edge. The i > line.begin test keeps at
        // least one item on each line, so even a tiny width makes progress.
        if (wrap && it.cp != U' ' && pen + it.advance > maxWidth + 0.001f && i > line.begin) {
            if (lastBreak != SIZE_MAX) {
                // With advances of 10 and a width of 50, "abc de" overflows at 'e' (50 + 10). The
                // line ends after the space, 'd' moves to x 0 and 'e' follows at 10.
                const std::size_t next = lastBreak + 1;
                finish(lastBreak + 1, next);
                // Re-place the carried-over word.
                for (std::size_t k = next; k < i; ++k) {
                    out.items[k].x = pen;
                    pen += out.items[k].advance;
                }
            } else if (!it.noBreak || !out.items[i - 1].noBreak) {
                // With no space to break at, the line breaks right before this character, unless
                // it and its neighbour are both noBreak; such a stretch runs over the edge.
                finish(i, i);
            }
        }
        it.x = pen;
        pen += it.advance;
        if (it.cp == U' ' && !it.noBreak) lastBreak = i;
    }
    // Runs even with nothing left, so empty text has one line and "a\n" has two.
    finish(out.items.size(), out.items.size());

    for (Line& l : out.lines) {
        float asc = 0, desc = 0, lh = 0;
        bool any = false;
        for (std::size_t k = l.begin; k < l.end; ++k) {
            float a, d, h;
            Metrics(out.items[k], a, d, h);
            asc = std::max(asc, a);
            desc = std::min(desc, d);
            lh = std::max(lh, h);
            any = true;
        }
        if (!any) {
            // An empty line has no items to measure, so it takes its height from the label's own
            // size and style.
            Item base{U' ', s.fontSize, s.fontStyle, s.color, false, false, 0};
            Metrics(base, asc, desc, lh);
        }
        l.ascent = asc;
        l.descent = desc;
        l.height = lh * s.lineSpacing;
        out.totalHeight += l.height;
        out.width = std::max(out.width, l.width);
    }
    return out;
}

}  // namespace

TextLayoutResult TextLayout::Layout(std::string_view text, const TextSettings& s, const Rect& rect) {
    TextLayoutResult res;
    const Shaped sh = Shape(text, s, rect.width);
    res.totalLines = static_cast<int>(sh.lines.size());
    res.totalHeight = sh.totalHeight;
    std::size_t shown = sh.lines.size();
    if (s.truncate) {
        float h = 0;
        shown = 0;
        for (const Line& l : sh.lines) {
            // Stops at the first line that does not fit, even if a later one is shorter. A height
            // of 50 shows two lines of 20.
            if (h + l.height > rect.height + 0.001f) break;
            h += l.height;
            ++shown;
        }
    }
    float height = 0;
    for (std::size_t i = 0; i < shown; ++i) height += sh.lines[i].height;
    res.height = height;
    res.lineCount = static_cast<int>(shown);
    const float hx = HorizontalFraction(s.alignment);
    const float vy = VerticalFractionFromTop(s.alignment);
    // The free height is shared out by the anchor. With overflow it is negative: 70 of text in 50,
    // anchored lower, starts 20 above the rectangle.
    float top = rect.yMax() - (rect.height - height) * vy;
    for (std::size_t li = 0; li < shown; ++li) {
        const Line& l = sh.lines[li];
        // Centres the ascent-to-descent span in the line height: height 12, ascent 8 and descent
        // -2 leave 1 above, so the baseline is 9 below top.
        const float baseline = top - (l.height - (l.ascent - l.descent)) * 0.5f - l.ascent;
        const float x0 = rect.xMin() + (rect.width - l.width) * hx;
        res.width = std::max(res.width, l.width);
        for (std::size_t k = l.begin; k < l.end; ++k) {
            const Item& it = sh.items[k];
            if (it.cp == U' ' || it.cp == U'\n' || it.cp == U'\t') continue;
            OverlayGlyph g;
            g.codepoint = it.cp;
            g.origin = Vector2(x0 + it.x, baseline);
            g.fontSize = it.size;
            g.style = it.style;
            g.color = it.color;
            res.glyphs.push_back(g);
            // Must stay parallel to glyphs, since TextMesh3D indexes both with one counter when it
            // recolours.
            res.colored.push_back(it.tagged);
        }
        top -= l.height;
    }
    return res;
}

float TextLayout::PreferredWidth(std::string_view text, const TextSettings& s) {
    TextSettings n = s;
    n.wrap = false;
    return Shape(text, n, 0).width;
}

float TextLayout::PreferredHeight(std::string_view text, const TextSettings& s, float width) {
    return Shape(text, s, s.wrap ? width : 0).totalHeight;
}

float TextLayout::BestFitSize(std::string_view text, const TextSettings& s, const Rect& rect, int minSize, int maxSize) {
    if (maxSize < minSize) std::swap(minSize, maxSize);
    minSize = std::max(1, minSize);
    auto fits = [&](int size) {
        TextSettings t = s;
        t.fontSize = static_cast<float>(size);
        const Shaped sh = Shape(text, t, rect.width);
        // Width is checked only without wrapping; when wrapping, too wide a text shows up as more
        // lines and so as height.
        return sh.totalHeight <= rect.height + 0.001f && (t.wrap || sh.width <= rect.width + 0.001f);
    };
    // The binary search relies on smaller sizes fitting whenever a larger one does. For 10 to 40
    // with 23 the largest that fits, it tries 25, 17, 21, 23, 24. If nothing fits, the minimum is
    // returned.
    int lo = minSize, hi = maxSize, best = minSize;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        if (fits(mid)) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return static_cast<float>(best);
}

}  // namespace sky
