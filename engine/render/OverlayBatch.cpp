/*
 * Builds overlay quads from rectangles and folds the two text style flags into one FontStyle.
 */
#include "engine/render/OverlayBatch.h"

#include "engine/render/Texture.h"

namespace sky {

OverlayQuad OverlayQuad::FromRect(const Rect& rect, const Color& color, std::shared_ptr<const Texture> texture,
                                  const Rect& uvRect) {
    OverlayQuad q;
    // Corners and uvs share one order, so index i means the same corner in both; reordering only
    // one would turn or mirror the texture.
    q.corners[0] = {rect.xMin(), rect.yMin()};
    q.corners[1] = {rect.xMin(), rect.yMax()};
    q.corners[2] = {rect.xMax(), rect.yMax()};
    q.corners[3] = {rect.xMax(), rect.yMin()};
    q.uvs[0] = {uvRect.xMin(), uvRect.yMin()};
    q.uvs[1] = {uvRect.xMin(), uvRect.yMax()};
    q.uvs[2] = {uvRect.xMax(), uvRect.yMax()};
    q.uvs[3] = {uvRect.xMax(), uvRect.yMin()};
    q.SetColor(color);
    q.texture = std::move(texture);
    return q;
}

FontStyle OverlayText::style() const {
    // Tested first, since either single test would also match bold italic text.
    if (bold && italic) return FontStyle::BoldItalic;
    if (bold) return FontStyle::Bold;
    if (italic) return FontStyle::Italic;
    return FontStyle::Normal;
}

}  // namespace sky
