/*
 * Builds the mesh of a rectangle showing a sprite, whole, cut into a bordered grid, or partly
 * filled. Setters store a value and mark what depends on it dirty; OnPopulateMesh later picks the
 * builder by type and appends quads to the mesh. Sizes, texture and mesh read the sprite through
 * overrideSprite(), so an override replaces it in all three together. The radial fills rest on the
 * small angle and border helpers at the top.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiFieldCodecs.h"

namespace sky {

namespace {

constexpr float kEps = 1e-5f;

Vector2 UvAt(const Vector2& p, const Rect& r, const Rect& uv) {
    const float fx = r.width != 0 ? (p.x - r.x) / r.width : 0.0f;
    const float fy = r.height != 0 ? (p.y - r.y) / r.height : 0.0f;
    return Vector2(uv.x + fx * uv.width, uv.y + fy * uv.height);
}

// Where a ray from c (inside or on the border of r) leaves r.
Vector2 Exit(const Vector2& c, float deg, const Rect& r) {
    const float rad = deg * Mathf::Deg2Rad;
    const float dx = std::cos(rad), dy = std::sin(rad);
    float t = Mathf::Infinity;
    // Each side the ray heads for gives a distance, and the smallest is the first one hit.
    // Components near zero are skipped, because the cosine of 90 degrees is not exactly 0 in
    // floats and would give a meaningless distance.
    if (dx > kEps) t = std::min(t, (r.xMax() - c.x) / dx);
    if (dx < -kEps) t = std::min(t, (r.xMin() - c.x) / dx);
    if (dy > kEps) t = std::min(t, (r.yMax() - c.y) / dy);
    if (dy < -kEps) t = std::min(t, (r.yMin() - c.y) / dy);
    if (!std::isfinite(t)) t = 0;
    return Vector2(c.x + dx * t, c.y + dy * t);
}

float Wrap360(float a) {
    // fmod keeps the sign of its argument, so -90 stays -90 here and needs a full turn added to
    // become 270.
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360.0f : a;
}

}  // namespace

void Image::Describe(TypeBuilder<Image>& t) {
    t.Base<Graphic>();
    t.Field("sprite", &Image::sprite_);
    t.Field("type", &Image::type_);
    t.Field("preserveAspect", &Image::preserveAspect_);
    t.Field("fillCenter", &Image::fillCenter_);
    t.Field("fillMethod", &Image::fillMethod_);
    t.Field("fillAmount", &Image::fillAmount_);
    t.Field("fillClockwise", &Image::fillClockwise_);
    t.Field("fillOrigin", &Image::fillOrigin_);
}

// The sprite also decides texture and preferred size, so everything is marked dirty, not just the
// vertices. Setting the same pointer again costs nothing.
void Image::SetSprite(std::shared_ptr<Sprite> s) {
    if (s == sprite_) return;
    sprite_ = std::move(s);
    SetAllDirty();
}
// Null removes the override, and overrideSprite() falls back to sprite_.
void Image::SetOverrideSprite(std::shared_ptr<Sprite> s) {
    if (s == overrideSprite_) return;
    overrideSprite_ = std::move(s);
    SetAllDirty();
}
void Image::SetType(ImageType t) {
    if (t == type_) return;
    type_ = t;
    SetVerticesDirty();
}
void Image::SetPreserveAspect(bool v) {
    preserveAspect_ = v;
    SetVerticesDirty();
}
void Image::SetFillCenter(bool v) {
    fillCenter_ = v;
    SetVerticesDirty();
}
void Image::SetFillMethod(FillMethod m) {
    fillMethod_ = m;
    SetVerticesDirty();
}
void Image::SetFillAmount(float v) {
    // Clamping comes before the comparison, so setting 1.5 on a full image changes nothing and
    // marks nothing dirty.
    v = Mathf::Clamp01(v);
    if (v == fillAmount_) return;
    fillAmount_ = v;
    SetVerticesDirty();
}
void Image::SetFillClockwise(bool v) {
    fillClockwise_ = v;
    SetVerticesDirty();
}
// Any integer is stored as it is. The radial fills wrap it to 0..3 when drawing, while the
// straight ones treat only 1 as the far side.
void Image::SetFillOrigin(int v) {
    fillOrigin_ = v;
    SetVerticesDirty();
}

// Divides the sprite's density by the canvas's reference density, each 100 when there is no sprite
// or canvas. A density of 200 on a reference of 100 gives 2, so a sprite 64 pixels wide prefers 32
// units.
float Image::pixelsPerUnit() const {
    const Sprite* s = overrideSprite().get();
    const float spritePpu = s ? s->pixelsPerUnit() : 100.0f;
    const Canvas* c = isAttached() ? canvas() : nullptr;
    const float ref = c ? c->referencePixelsPerUnit() : 100.0f;
    return ref > 0 ? spritePpu / ref : 1.0f;
}

float Image::preferredWidth() const {
    const Sprite* s = overrideSprite().get();
    return s ? s->rect().width / pixelsPerUnit() : 0.0f;
}
float Image::preferredHeight() const {
    const Sprite* s = overrideSprite().get();
    return s ? s->rect().height / pixelsPerUnit() : 0.0f;
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !overrideSprite()) return;
    // Both anchors must coincide first: only then is the size delta the size itself, not an
    // addition to a stretched span.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(Vector2(preferredWidth(), preferredHeight()));
}

std::shared_ptr<const Texture> Image::mainTexture() const {
    const Sprite* s = overrideSprite().get();
    return s ? s->texture() : nullptr;
}

Rect Image::DrawingRect(const Rect& r) const {
    const Sprite* s = overrideSprite().get();
    // Empty sprites or rectangles are returned as they are, since the ratios below would divide by
    // zero.
    if (!preserveAspect_ || !s || s->rect().width <= 0 || s->rect().height <= 0 || r.width <= 0 || r.height <= 0)
        return r;
    const RectTransform* rt = rectTransform();
    const Vector2 pivot = rt ? rt->pivot() : Vector2(0.5f, 0.5f);
    const float spriteRatio = s->rect().width / s->rect().height;
    const float rectRatio = r.width / r.height;
    Rect out = r;
    // The relatively wider sprite keeps the full width and loses height, otherwise the reverse. A
    // 200x100 sprite in a 100x100 rectangle becomes 100x50, and a pivot of 0.5 moves it up by 25.
    if (spriteRatio > rectRatio) {
        out.height = r.width / spriteRatio;
        out.y += (r.height - out.height) * pivot.y;
    } else {
        out.width = r.height * spriteRatio;
        out.x += (r.width - out.width) * pivot.x;
    }
    return out;
}

void Image::OnPopulateMesh(UIMesh& mesh, const Rect& r) {
    switch (type_) {
        // Sliced gets the whole rectangle, so preserveAspect has no effect on it, even when it
        // falls back to Simple.
        case ImageType::Sliced: Sliced(mesh, r); break;
        case ImageType::Filled: Filled(mesh, DrawingRect(r)); break;
        case ImageType::Simple:
        default: Simple(mesh, DrawingRect(r)); break;
    }
}

void Image::Simple(UIMesh& mesh, const Rect& r) const {
    const Sprite* s = overrideSprite().get();
    mesh.quads.push_back(UIQuad::FromRect(r, s ? s->uvRect() : Rect(0, 0, 1, 1), color_));
}

void Image::Sliced(UIMesh& mesh, const Rect& r) const {
    const Sprite* s = overrideSprite().get();
    if (!s || !s->hasBorder() || !s->texture()) {
        Simple(mesh, r);
        return;
    }
    const float ppu = pixelsPerUnit();
    const Vector4 b = s->border();  // left, bottom, right, top (pixels)
    float bl = b.x / ppu, bb = b.y / ppu, br = b.z / ppu, bt = b.w / ppu;
    // Borders larger than the rectangle shrink together.
    if (bl + br > r.width && bl + br > 0) {
        // Borders of 30 and 30 in a width of 40 give k = 2/3 and become 20 each. The middle column
        // is then empty and is skipped below.
        const float k = r.width / (bl + br);
        bl *= k;
        br *= k;
    }
    if (bb + bt > r.height && bb + bt > 0) {
        const float k = r.height / (bb + bt);
        bb *= k;
        bt *= k;
    }
    const float tw = static_cast<float>(s->texture()->width()), th = static_cast<float>(s->texture()->height());
    const Rect sr = s->rect();
    const float xs[4] = {r.xMin(), r.xMin() + bl, r.xMax() - br, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + bb, r.yMax() - bt, r.yMax()};
    // Texture coordinates use the border in sprite pixels, not the shrunken sizes, so a squeezed
    // border still shows all of its part of the sprite.
    const float us[4] = {sr.xMin() / tw, (sr.xMin() + b.x) / tw, (sr.xMax() - b.z) / tw, sr.xMax() / tw};
    const float vs[4] = {sr.yMin() / th, (sr.yMin() + b.y) / th, (sr.yMax() - b.w) / th, sr.yMax() / th};
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) {
            if (!fillCenter_ && x == 1 && y == 1) continue;
            const Rect cell = Rect::MinMaxRect(xs[x], ys[y], xs[x + 1], ys[y + 1]);
            if (cell.width <= 0 || cell.height <= 0) continue;
            mesh.quads.push_back(UIQuad::FromRect(cell, Rect::MinMaxRect(us[x], vs[y], us[x + 1], vs[y + 1]), color_));
        }
}

void Image::Filled(UIMesh& mesh, const Rect& r) const {
    if (fillAmount_ <= 0.0f) return;
    const Sprite* s = overrideSprite().get();
    const Rect uv = s ? s->uvRect() : Rect(0, 0, 1, 1);
    const float f = fillAmount_;
    if (fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical) {
        Rect part = r;
        Rect uvPart = uv;
        if (fillMethod_ == FillMethod::Horizontal) {
            // Rectangle and texture area are cut by the same fraction, so the sprite is revealed
            // rather than squeezed. With x = 0, width 200 and f = 0.25, origin 1 draws the part
            // from 150 to 200.
            part.width = r.width * f;
            uvPart.width = uv.width * f;
            if (fillOrigin_ == 1) {
                part.x = r.xMax() - part.width;
                uvPart.x = uv.xMax() - uvPart.width;
            }
        } else {
            part.height = r.height * f;
            uvPart.height = uv.height * f;
            if (fillOrigin_ == 1) {
                part.y = r.yMax() - part.height;
                uvPart.y = uv.yMax() - uvPart.height;
            }
        }
        mesh.quads.push_back(UIQuad::FromRect(part, uvPart, color_));
        return;
    }
    if (f >= 1.0f) {
        mesh.quads.push_back(UIQuad::FromRect(r, uv, color_));
        return;
    }
    // Radial: a fan from the centre point over the swept part of the rectangle.
    Vector2 c = r.center();
    float low = 0, range = 360;
    // The remainder of a negative number is negative in C++, so 4 is added before the second one:
    // -1 becomes 3.
    const int o = ((fillOrigin_ % 4) + 4) % 4;
    if (fillMethod_ == FillMethod::Radial360) {
        // Angles here are in degrees, counter-clockwise from the right. For the half and quarter
        // fills, low is the smaller end of the arc that opens into the rectangle.
        static const float starts[4] = {-90, 0, 90, 180};  // bottom, right, top, left
        low = starts[o];
        range = 360;
    } else if (fillMethod_ == FillMethod::Radial180) {
        static const float lows[4] = {0, -90, 180, 90};  // bottom, left, top, right
        const Vector2 centres[4] = {{r.center().x, r.yMin()}, {r.xMin(), r.center().y}, {r.center().x, r.yMax()},
                                    {r.xMax(), r.center().y}};
        c = centres[o];
        low = lows[o];
        range = 180;
    } else {
        static const float lows[4] = {0, 270, 180, 90};  // bottom-left, top-left, top-right, bottom-right
        const Vector2 centres[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()},
                                    {r.xMax(), r.yMin()}};
        c = centres[o];
        low = lows[o];
        range = 90;
    }
    const float sweep = range * f;
    // Radial360 starts at its origin; the partial ones start at one end of their range.
    float start;
    if (fillMethod_ == FillMethod::Radial360) start = low;
    else start = fillClockwise_ ? low + range : low;
    const float dir = fillClockwise_ ? -1.0f : 1.0f;
    struct P {
        // Degrees swept from start in the fill's direction, which makes both directions sort
        // alike.
        float off;
        Vector2 p;
    };
    std::vector<P> pts;
    pts.push_back({0.0f, Exit(c, start, r)});
    const Vector2 corners[4] = {r.min(), {r.xMin(), r.yMax()}, r.max(), {r.xMax(), r.yMin()}};
    for (const Vector2& k : corners) {
        const Vector2 d = k - c;
        // Radial90 has its centre on a corner, and that corner has no direction from the centre.
        if (d.sqrMagnitude() < kEps) continue;
        const float a = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
        const float off = Wrap360(dir * (a - start));
        // Corners inside the sweep become fan points, or the outline would cut across them. The
        // margin keeps out corners that coincide with the two end points. Radial360 from the
        // bottom, clockwise, at 0.5 in a square keeps bottom-left at 45 and top-left at 135,
        // giving three triangles.
        if (off > 1e-3f && off < sweep - 1e-3f) pts.push_back({off, k});
    }
    pts.push_back({sweep, Exit(c, start + dir * sweep, r)});
    // Corners were added in a fixed order, not in sweep order. The first and last points already
    // stand at offsets 0 and sweep, so only those between are sorted.
    std::sort(pts.begin() + 1, pts.end() - 1, [](const P& a, const P& b) { return a.off < b.off; });
    const Vector2 uc = UvAt(c, r, uv);
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        const Vector2 a = pts[i].p, b = pts[i + 1].p;
        mesh.quads.push_back(UIQuad::Triangle(c, a, b, uc, UvAt(a, r, uv), UvAt(b, r, uv), color_));
    }
}

}  // namespace sky
