#include "engine/render/FontAtlas.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"

namespace sky {

namespace {
constexpr int kPadding = 1;
constexpr int kMaxBakedSize = 256;
}  // namespace

FontAtlas::FontAtlas(int pageSize) : pageSize_(std::clamp(pageSize, 64, 4096)) {}

int FontAtlas::BakedSize(float pixelSize) {
    if (!(pixelSize > 0.0f)) return 1;
    return std::clamp(static_cast<int>(std::lround(pixelSize)), 1, kMaxBakedSize);
}

void FontAtlas::NewPage() {
    auto tex = std::make_shared<Texture>(pageSize_, pageSize_, Color(1.0f, 1.0f, 1.0f, 0.0f));
    tex->SetName("FontAtlas");
    tex->wrapMode = TextureWrapMode::Clamp;
    pages_.push_back(std::move(tex));
    shelfX_ = shelfY_ = shelfHeight_ = 0;
}

bool FontAtlas::Place(int w, int h, int& page, int& x, int& y) {
    if (w + kPadding > pageSize_ || h + kPadding > pageSize_) return false;
    if (pages_.empty()) NewPage();
    if (shelfX_ + w + kPadding > pageSize_) {  // next shelf
        shelfY_ += shelfHeight_ + kPadding;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + kPadding > pageSize_) NewPage();
    page = static_cast<int>(pages_.size()) - 1;
    x = shelfX_ + kPadding;
    y = shelfY_ + kPadding;
    shelfX_ += w + kPadding;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

const AtlasGlyph& FontAtlas::Glyph(const Font& font, char32_t codepoint, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxBakedSize);
    const Key key{font.GetInstanceID(), pixelSize, codepoint};
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    AtlasGlyph g;
    const GlyphMetrics m = font.Glyph(codepoint, static_cast<float>(pixelSize));
    g.advance = m.advance;
    const GlyphBitmap bmp = font.Rasterize(codepoint, static_cast<float>(pixelSize));
    int page = 0, x = 0, y = 0;
    if (bmp.width > 0 && bmp.height > 0 && Place(bmp.width, bmp.height, page, x, y)) {
        // Coverage rows come top-down; the page is stored bottom row first.
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(bmp.width) * bmp.height * 4);
        for (int row = 0; row < bmp.height; ++row)
            for (int col = 0; col < bmp.width; ++col) {
                std::uint8_t* px = &rgba[(static_cast<std::size_t>(bmp.height - 1 - row) * bmp.width + col) * 4];
                px[0] = px[1] = px[2] = 255;
                px[3] = bmp.coverage[static_cast<std::size_t>(row) * bmp.width + col];
            }
        pages_[static_cast<std::size_t>(page)]->WriteRegion(x, y, bmp.width, bmp.height, rgba.data());
        const float inv = 1.0f / static_cast<float>(pageSize_);
        g.hasBitmap = true;
        g.page = page;
        g.uv = Rect(x * inv, y * inv, bmp.width * inv, bmp.height * inv);
        g.x0 = static_cast<float>(bmp.xOffset);
        g.y0 = static_cast<float>(bmp.yOffset);
        g.x1 = g.x0 + bmp.width;
        g.y1 = g.y0 + bmp.height;
    }
    return glyphs_.emplace(key, g).first->second;
}

}  // namespace sky
