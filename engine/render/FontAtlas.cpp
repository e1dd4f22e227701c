#include "engine/render/FontAtlas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Texture.h"

namespace sky {

namespace {
constexpr int kPadding = 1;
constexpr int kSolidSize = 4;  // the solid white block at each page's origin
constexpr int kMaxBakedSize = 256;
constexpr int kGutter = 2;         // texels repeated around an image
constexpr int kMaxImageCopies = 3;  // an image that changes more often is drawn on its own
constexpr std::size_t kMaxImagePages = 4;  // images never make a page beyond these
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
    const std::vector<std::uint8_t> solid(static_cast<std::size_t>(kSolidSize) * kSolidSize * 4, 255);
    tex->WriteRegion(0, 0, kSolidSize, kSolidSize, solid.data());
    pages_.push_back(std::move(tex));
    // Glyphs go beside the solid block on the first shelf.
    shelfX_ = kSolidSize;
    shelfY_ = 0;
    shelfHeight_ = kSolidSize;
}

const std::shared_ptr<Texture>& FontAtlas::SolidPage() {
    if (pages_.empty()) NewPage();
    return pages_.front();
}

// The corner between the block's middle texels: bilinear filtering reads
// only block texels there, and a quad with one uv never minifies.
Vector2 FontAtlas::solidUv() const {
    const float at = static_cast<float>(kSolidSize / 2) / static_cast<float>(pageSize_);
    return Vector2(at, at);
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

const AtlasImage* FontAtlas::Image(const Texture& texture) {
    const int w = texture.width(), h = texture.height();
    if (w > kMaxImageSize || h > kMaxImageSize || texture.filterMode != FilterMode::Bilinear) return nullptr;
    auto [it, added] = images_.try_emplace(texture.GetInstanceID());
    AtlasImage& img = it->second;
    if (!added && img.version == texture.version()) return img.copies > 0 ? &img : nullptr;
    if (img.copies >= kMaxImageCopies) return nullptr;
    img.version = texture.version();
    const int gw = w + 2 * kGutter, gh = h + 2 * kGutter;
    int page = 0, x = 0, y = 0;
    const std::size_t pagesBefore = pages_.size();
    // Placed with room to start the image on a multiple of 4 texels, so the
    // page's first mip levels average the same texels as the image's own.
    if (!Place(gw + 3, gh + 3, page, x, y) || (pages_.size() > pagesBefore && pages_.size() > kMaxImagePages)) {
        img.copies = 0;  // drawn on its own from now on
        return nullptr;
    }
    // The image with its gutter: beyond an edge, what the wrap mode samples
    // there (the edge itself when clamped, the opposite side when repeating).
    const bool clamp = texture.wrapMode == TextureWrapMode::Clamp;
    auto source = [&](int i, int n) { return clamp ? std::clamp(i, 0, n - 1) : ((i % n) + n) % n; };
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(gw) * gh * 4);
    const std::vector<std::uint8_t>& px = texture.pixels();
    for (int row = 0; row < gh; ++row)
        for (int col = 0; col < gw; ++col) {
            const std::size_t from =
                (static_cast<std::size_t>(source(row - kGutter, h)) * w + source(col - kGutter, w)) * 4;
            std::copy(&px[from], &px[from] + 4, &rgba[(static_cast<std::size_t>(row) * gw + col) * 4]);
        }
    x = (x + kGutter + 3) / 4 * 4 - kGutter;
    y = (y + kGutter + 3) / 4 * 4 - kGutter;
    pages_[static_cast<std::size_t>(page)]->WriteRegion(x, y, gw, gh, rgba.data());
    const float inv = 1.0f / static_cast<float>(pageSize_);
    img.page = page;
    img.uv = Rect((x + kGutter) * inv, (y + kGutter) * inv, w * inv, h * inv);
    ++img.copies;
    return &img;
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
