#pragma once
// TextLayout: places the glyphs of a plain text run in its rectangle, the
// way the renderer draws an OverlayText that has no pre-laid glyphs. Lines
// break at '\n' and, with wrap, at spaces (a word wider than the rect breaks
// between letters). Usable headless.
#include <string>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/OverlayBatch.h"

namespace sky {

class TextLayout {
public:
    // Glyph pens in pixels (bottom-left origin); spaces are included.
    static std::vector<OverlayGlyph> Layout(const OverlayText& text);
    // The lines the text breaks into.
    static std::vector<std::u32string> Lines(const Font& font, const std::u32string& text, float pixelSize,
                                             float maxWidth, bool wrap);
    static float LineWidth(const Font& font, const std::u32string& line, float pixelSize);
};

}  // namespace sky
