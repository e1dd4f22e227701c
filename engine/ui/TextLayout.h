#pragma once
// Lays rich text out in a rectangle with the default font's metrics:
// lines break at '\n' and, when wrapping, at spaces outside <nobr> (a word
// wider than the line breaks between characters); lines are aligned by the
// anchor; with truncation, lines that do not fit the height are dropped.
// Units are the label's (canvas) units, y up, relative to the rectangle.
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/OverlayBatch.h"
#include "engine/ui/TextAnchor.h"

namespace sky {

struct TextSettings {
    float fontSize = 14.0f;
    FontStyle fontStyle = FontStyle::Normal;
    bool richText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;        // horizontal overflow Wrap (else Overflow)
    bool truncate = true;    // vertical overflow Truncate (else Overflow)
    float lineSpacing = 1.0f;
    Color color = Color::white();
};

struct TextLayoutResult {
    std::vector<OverlayGlyph> glyphs;  // visible glyphs (spaces left out)
    std::vector<bool> colored;         // per glyph: coloured by a <color> tag
    int lineCount = 0;                 // lines shown
    int totalLines = 0;                // lines before truncation
    float width = 0;                   // widest shown line
    float height = 0;                  // height of the shown lines
    float totalHeight = 0;             // height of all lines
};

class TextLayout {
public:
    static TextLayoutResult Layout(std::string_view text, const TextSettings& s, const Rect& rect);
    // Width of the widest line without wrapping.
    static float PreferredWidth(std::string_view text, const TextSettings& s);
    // Height of all lines wrapped at `width` (no wrapping when s.wrap is false).
    static float PreferredHeight(std::string_view text, const TextSettings& s, float width);
    // Largest whole size in [minSize, maxSize] whose lines fit the rectangle.
    static float BestFitSize(std::string_view text, const TextSettings& s, const Rect& rect, int minSize, int maxSize);
};

}  // namespace sky
