#pragma once
// FontAtlas: glyphs rasterised on demand into RGBA texture pages (white
// with coverage in alpha), so text draws through the same path as images.
// Glyphs are baked at whole pixel sizes; the drawer scales a glyph of a
// fractional size from the nearest baked one. CPU only: the GL backend
// uploads the pages like any texture.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/render/Font.h"

namespace sky {

class Texture;

struct AtlasGlyph {
    bool hasBitmap = false;  // false for blanks (space) and failed glyphs
    int page = 0;
    Rect uv;  // in the page, 0..1, y up
    // Quad relative to the pen on the baseline at the baked size (y up).
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    float advance = 0.0f;
};

class FontAtlas {
public:
    explicit FontAtlas(int pageSize = 1024);

    static int BakedSize(float pixelSize);
    const AtlasGlyph& Glyph(const Font& font, char32_t codepoint, int pixelSize);
    const std::vector<std::shared_ptr<Texture>>& pages() const { return pages_; }
    std::size_t glyphCount() const { return glyphs_.size(); }

private:
    struct Key {
        InstanceId font;
        int size;
        char32_t codepoint;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<std::uint64_t>()((static_cast<std::uint64_t>(k.font) << 40) ^
                                              (static_cast<std::uint64_t>(k.size) << 24) ^ k.codepoint);
        }
    };
    bool Place(int w, int h, int& page, int& x, int& y);
    void NewPage();

    int pageSize_;
    std::vector<std::shared_ptr<Texture>> pages_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    std::unordered_map<Key, AtlasGlyph, KeyHash> glyphs_;
};

}  // namespace sky
