#pragma once
// Texture asset: RGBA8 pixels in CPU memory, rows bottom-up (row 0 is the
// bottom of the image, matching GL and the bottom-left screen origin). The GL
// backend uploads it lazily on first draw and again whenever version() grows
// (SetPixel/SetPixels/Resize bump it); headless runs never upload.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Color.h"

namespace sky {

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Repeat, Clamp };

class Texture : public Object {
public:
    // A width x height texture filled with `fill` (sizes below 1 become 1).
    Texture(int width, int height, const Color& fill = Color::white());

    // Loads a PNG (or any format stb_image reads). On a missing or corrupt
    // file logs an error and returns null.
    static std::shared_ptr<Texture> Load(const std::string& path);
    // Load, once per path for the run (materials and sprites share it).
    static std::shared_ptr<Texture> LoadShared(const std::string& path);
    // Decodes an image held in memory; null (with a logged error) when corrupt.
    static std::shared_ptr<Texture> Decode(const std::uint8_t* data, std::size_t size, const std::string& name);
    // Wraps RGBA8 pixels, bottom row first; null when the size does not match.
    static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<std::uint8_t> rgba);
    // Shared 1x1 white texture (what "no texture" samples as).
    static const std::shared_ptr<Texture>& white();

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    std::uint32_t version() const { return version_; }

    // Out-of-range coordinates are clamped.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& c);
    void SetPixels(std::vector<std::uint8_t> rgba);  // ignored when the size does not match
    // Copies a w x h block of RGBA8 pixels (rows bottom-up) to (x, y); the
    // parts outside the texture are skipped.
    void WriteRegion(int x, int y, int w, int h, const std::uint8_t* rgba);
    void Resize(int width, int height, const Color& fill = Color::clear());

    // The file this texture was loaded from (empty when made in code).
    const std::string& assetPath() const { return assetPath_; }

    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

private:
    int width_ = 1;
    int height_ = 1;
    std::vector<std::uint8_t> pixels_;
    std::uint32_t version_ = 1;
    std::string assetPath_;
};

}  // namespace sky
