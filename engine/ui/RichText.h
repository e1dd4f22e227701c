#pragma once
// Rich-text markup of labels. Tags (names case-insensitive, values may be
// quoted):
//   <b>..</b> bold, <i>..</i> italic, <nobr>..</nobr> no line breaks inside,
//   <size=20>..</size> pixels, <size=150%>..</size> of the label's size,
//   <color=#RGB|#RGBA|#RRGGBB|#RRGGBBAA|name>..</color>.
// Tags nest; a closing tag ends the innermost open tag of its kind. Anything
// else that looks like a tag (unknown names, bad values, a closing tag with
// nothing open) is kept as text. Tags left open run to the end.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace sky {

struct RichTextRun {
    std::string text;  // UTF-8
    bool bold = false;
    bool italic = false;
    bool noBreak = false;
    float size = 0.0f;       // pixels; 0: the label's size times sizeScale
    float sizeScale = 1.0f;  // from percentages
    std::optional<Color> color;

    float ResolveSize(float baseSize) const { return size > 0 ? size : baseSize * sizeScale; }
    bool SameStyle(const RichTextRun& o) const;
};

class RichText {
public:
    // Runs of equal style are merged. Without markup (enabled false) the
    // whole text is one plain run.
    static std::vector<RichTextRun> Parse(std::string_view text, bool enabled = true);
    // The text with the recognised tags removed.
    static std::string Strip(std::string_view text);
    // Colour names (red, white, ...) and hex forms; nullopt when invalid.
    static std::optional<Color> ParseColor(std::string_view value);
};

}  // namespace sky
