/*
 * Builds sprites from a texture region and converts that region from pixels to texture
 * coordinates.
 */
#include "engine/ui/Sprite.h"

#include "engine/render/Texture.h"

namespace sky {

// A zero or negative pixelsPerUnit falls back to 100.
Sprite::Sprite(std::shared_ptr<const Texture> texture, const Rect& rect, const Vector4& border, float pixelsPerUnit,
               const Vector2& pivot)
    : texture_(std::move(texture)),
      rect_(rect),
      border_(border),
      pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f),
      pivot_(pivot) {}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<const Texture> texture, const Rect& rect, const Vector4& border,
                                       float pixelsPerUnit, const Vector2& pivot) {
    Rect r = rect;
    // Needs the texture's size, so it must run before the texture is moved below; without a
    // texture an empty rect stays empty.
    if ((r.width <= 0 || r.height <= 0) && texture)
        r = Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    return std::make_shared<Sprite>(std::move(texture), r, border, pixelsPerUnit, pivot);
}

Rect Sprite::uvRect() const {
    if (!texture_) return Rect(0, 0, 1, 1);
    const float w = static_cast<float>(texture_->width());
    const float h = static_cast<float>(texture_->height());
    // A 32x32 rect at (32, 0) in a 128x64 texture gives (0.25, 0, 0.25, 0.5).
    return Rect(rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h);
}

}  // namespace sky
