#pragma once
// FontAtlas: glyphs rasterised on demand into RGBA texture pages (white
// with coverage in alpha), so text draws through the same path as images.
// Each page starts with a small solid white block, and small bilinear images
// (UI sprites) are copied in on first use: untextured and sprite quads then
// share a draw with the text around them.
// Glyphs are baked at whole pixel sizes; the drawer scales a glyph of a
// fractional size from the nearest baked one. CPU only: the GL backend
// uploads the pages like any texture.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/Font.h"

namespace sky {

class Texture;

// Where an image was copied: its pixels at `uv` of a page, ringed by a
// gutter that repeats what its wrap mode samples beyond its edges.
struct AtlasImage {
    int page = 0;
    Rect uv;
    std::uint32_t version = 0;  // of the texture when copied
    int copies = 0;
};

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
    // The first page (made when there is none) and the point of its solid
    // block that samples as opaque white whatever the filtering.
    const std::shared_ptr<Texture>& SolidPage();
    Vector2 solidUv() const;
    // The image's place in a page, copied on first use (again when its
    // pixels changed, at most a few times); null for images too large, point
    // filtered, changing too often, or when the pages are full.
    const AtlasImage* Image(const Texture& texture);
    static constexpr int kMaxImageSize = 128;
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
    std::unordered_map<InstanceId, AtlasImage> images_;
};

}  // namespace sky
