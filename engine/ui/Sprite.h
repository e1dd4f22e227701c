#pragma once
// Sprite: a region of a texture with a border for nine-slicing, a pivot and
// pixels per unit. Sprites are shared assets (std::shared_ptr, like
// textures); SpriteLibrary loads them by path, one instance per path.
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"

namespace sky {

class Texture;

class Sprite : public Object {
public:
    // rect: pixels of the texture (bottom-left origin); border: left,
    // bottom, right, top in pixels; pivot: fraction of the rect.
    Sprite(std::shared_ptr<const Texture> texture, const Rect& rect, const Vector4& border = Vector4::zero(),
           float pixelsPerUnit = 100.0f, const Vector2& pivot = Vector2(0.5f, 0.5f));
    // Whole texture when rect is empty.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<const Texture> texture, const Rect& rect = Rect(),
                                          const Vector4& border = Vector4::zero(), float pixelsPerUnit = 100.0f,
                                          const Vector2& pivot = Vector2(0.5f, 0.5f));

    const std::shared_ptr<const Texture>& texture() const { return texture_; }
    const Rect& rect() const { return rect_; }
    // The rect in texture coordinates (0..1).
    Rect uvRect() const;
    const Vector4& border() const { return border_; }
    bool hasBorder() const { return border_.x > 0 || border_.y > 0 || border_.z > 0 || border_.w > 0; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    const Vector2& pivot() const { return pivot_; }
    Vector2 size() const { return rect_.size(); }

    const std::string& assetPath() const { return assetPath_; }
    void SetAssetPath(std::string p) { assetPath_ = std::move(p); }

private:
    std::shared_ptr<const Texture> texture_;
    Rect rect_;
    Vector4 border_;
    float pixelsPerUnit_;
    Vector2 pivot_;
    std::string assetPath_;
};

}  // namespace sky
