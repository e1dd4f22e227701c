/*
 * Keeps an RGBA8 image in one byte vector and counts changes to it in version_, which tells a
 * renderer when its copy is stale. File loading reads the bytes, decodes them and ends in
 * FromPixels, where the size is checked; failures log and return null. Width and height stay at
 * least 1 and the vector holds width * height * 4 bytes, which the pixel accessors rely on for
 * their indexing.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>

#include <stb_image.h>

#include "engine/log/Log.h"

namespace sky {

namespace {
// Clamps first, so out-of-range colours saturate instead of wrapping; 0.5 gives 127.5, which
// rounds to 128.
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

Texture::Texture(int width, int height, const Color& fill) {
    Resize(width, height, fill);
}

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Texture: cannot open {}", path);
        return nullptr;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Decode(bytes.data(), bytes.size(), path);
}

std::shared_ptr<Texture> Texture::LoadShared(const std::string& path) {
    static std::map<std::string, std::shared_ptr<Texture>, std::less<>> cache;
    // Callers with the same path get the same object, so an edit by one shows for all. The cache
    // holds a reference until exit, and a failed load is not stored, so the next call tries the
    // file again.
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    auto tex = Load(path);
    if (tex) {
        tex->assetPath_ = path;
        cache.emplace(path, tex);
    }
    return tex;
}

std::shared_ptr<Texture> Texture::Decode(const std::uint8_t* data, std::size_t size, const std::string& name) {
    // The 1 GiB limit also keeps the cast to int below in range.
    if (!data || size == 0 || size > static_cast<std::size_t>(1) << 30) {
        Log::Error("Texture: {} is empty or too large", name);
        return nullptr;
    }
    int w = 0, h = 0, channels = 0;
    stbi_set_flip_vertically_on_load_thread(1);  // bottom row first
    // The final 4 makes stb expand each image to RGBA, whatever channel count the source has.
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
    if (!pixels) {
        Log::Error("Texture: cannot decode {}: {}", name, stbi_failure_reason());
        return nullptr;
    }
    std::vector<std::uint8_t> rgba(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(pixels);
    auto tex = FromPixels(w, h, std::move(rgba));
    if (tex) tex->SetName(name);
    return tex;
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    if (width < 1 || height < 1 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
        Log::Error("Texture: {} bytes do not make a {}x{} RGBA image", rgba.size(), width, height);
        return nullptr;
    }
    // Starts at 1x1 so the constructor does not fill a full-size buffer that is replaced right
    // away.
    auto tex = std::make_shared<Texture>(1, 1);
    tex->width_ = width;
    tex->height_ = height;
    tex->pixels_ = std::move(rgba);
    ++tex->version_;
    return tex;
}

const std::shared_ptr<Texture>& Texture::white() {
    static const std::shared_ptr<Texture> tex = [] {
        auto t = std::make_shared<Texture>(1, 1, Color::white());
        t->SetName("White");
        return t;
    }();
    return tex;
}

Color Texture::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    // Rows are tightly packed: in a texture 4 wide, (2, 1) starts at byte (1 * 4 + 2) * 4 = 24.
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixel(int x, int y, const Color& c) {
    // Writes outside the image are dropped, not clamped as reads are, so they cannot smear the
    // edge.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
    ++version_;
}

void Texture::SetPixels(std::vector<std::uint8_t> rgba) {
    if (rgba.size() != pixels_.size()) {
        Log::Error("Texture {}: SetPixels with {} bytes for {}x{}", name(), rgba.size(), width_, height_);
        return;
    }
    pixels_ = std::move(rgba);
    ++version_;
}

// The source must hold w * h * 4 bytes even when part of it is clipped. With x = -1 and w = 3,
// column 0 is skipped and columns 1 and 2 land at x 0 and 1. The version grows once for the whole
// block.
void Texture::WriteRegion(int x, int y, int w, int h, const std::uint8_t* rgba) {
    if (!rgba) return;
    for (int row = 0; row < h; ++row) {
        const int ty = y + row;
        if (ty < 0 || ty >= height_) continue;
        for (int col = 0; col < w; ++col) {
            const int tx = x + col;
            if (tx < 0 || tx >= width_) continue;
            const std::uint8_t* src = rgba + (static_cast<std::size_t>(row) * w + col) * 4;
            std::copy(src, src + 4, &pixels_[(static_cast<std::size_t>(ty) * width_ + tx) * 4]);
        }
    }
    ++version_;
}

// The old image is not kept or scaled: each pixel is overwritten with the fill.
void Texture::Resize(int width, int height, const Color& fill) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    const std::uint8_t px[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    pixels_.resize(static_cast<std::size_t>(width_) * height_ * 4);
    for (std::size_t i = 0; i < pixels_.size(); i += 4) std::copy(px, px + 4, pixels_.begin() + static_cast<std::ptrdiff_t>(i));
    ++version_;
}

}  // namespace sky
