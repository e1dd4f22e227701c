#pragma once
// Geometry of one Graphic in its RectTransform's local space: quads (a
// triangle is a quad whose last two corners coincide) and placed glyphs.
// The canvas maps it to pixels when it builds its draw list.
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/OverlayBatch.h"

namespace sky {

struct UIQuad {
    // Order bottom-left, top-left, top-right, bottom-right for rectangles.
    Vector2 pos[4];
    Vector2 uv[4];
    Color color[4];

    static UIQuad FromRect(const Rect& r, const Rect& uv, const Color& c);
    static UIQuad Triangle(const Vector2& a, const Vector2& b, const Vector2& c, const Vector2& uvA,
                           const Vector2& uvB, const Vector2& uvC, const Color& color);
    // Area covered (triangles count half a quad's shoelace area correctly).
    float Area() const;
};

struct UIMesh {
    std::vector<UIQuad> quads;
    std::vector<OverlayGlyph> glyphs;  // origins in local space, sizes in local units

    void Clear() {
        quads.clear();
        glyphs.clear();
    }
    float Area() const;
};

}  // namespace sky
