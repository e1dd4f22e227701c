/*
 * Draws a scene label by caching a colourless layout and applying colour and pose only when a
 * batch is made. While enabled the label is registered with the UISystem. RecordDraw gives a
 * compact record of what the glyphs depend on, BuildBatch produces them, and PlaceBatch sets just
 * the pose and order, so a moved label needs no new glyphs.
 */
#include "engine/ui/TextMesh3D.h"

#include <bit>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UiFieldCodecs.h"

namespace sky {

void TextMesh3D::Describe(TypeBuilder<TextMesh3D>& t) {
    t.Base<MonoBehaviour>();
    t.Field("text", &TextMesh3D::text_);
    t.Field("color", &TextMesh3D::color_);
    t.Field("fontSize", &TextMesh3D::fontSize);
    t.Field("fontStyle", &TextMesh3D::fontStyle);
    t.Field("richText", &TextMesh3D::richText);
    t.Field("alignment", &TextMesh3D::alignment);
    t.Field("wrap", &TextMesh3D::wrap);
    t.Field("width", &TextMesh3D::width);
    t.Field("height", &TextMesh3D::height);
    t.Field("unitsPerPixel", &TextMesh3D::unitsPerPixel);
    t.Field("sortingOrder", &TextMesh3D::sortingOrder);
}

void TextMesh3D::SetText(std::string t) { text_ = std::move(t); }

void TextMesh3D::OnEnable() { world().System<UISystem>().RegisterText3D(*this); }
void TextMesh3D::OnDisable() {
    if (UISystem* ui = world().FindSystem<UISystem>()) ui->UnregisterText3D(*this);
}

Rect TextMesh3D::Box() const {
    if (const RectTransform* rt = AsRectTransform(transform())) {
        const Rect r = rt->rect();
        // The rectangle is in world-scale units and the layout in text pixels: at 0.01 units per
        // pixel, a width of 2 becomes 200. unitsPerPixel must not be zero.
        return Rect(r.x / unitsPerPixel, r.y / unitsPerPixel, r.width / unitsPerPixel, r.height / unitsPerPixel);
    }
    return Rect(-width * 0.5f, -height * 0.5f, width, height);
}

const TextLayoutResult& TextMesh3D::layout() {
    const Rect box = Box();
    // The public fields can change without a setter, so changes are found by hashing the inputs on
    // each call. A new layout input must join this key, or the old layout stays. Colour is left
    // out because it is applied later.
    std::size_t key = std::hash<std::string>()(text_);
    const std::hash<float> hf;
    key = key * 31 + hf(fontSize);
    key = key * 31 + static_cast<std::size_t>(fontStyle) * 7 + (richText ? 1 : 0) + (wrap ? 2 : 0);
    key = key * 31 + static_cast<std::size_t>(alignment);
    key = key * 31 + hf(box.x) + hf(box.y) * 3 + hf(box.width) * 5 + hf(box.height) * 7;
    if (key != layoutKey_ || layout_.glyphs.size() != layout_.colored.size()) {
        TextSettings s;
        s.fontSize = fontSize;
        s.fontStyle = fontStyle;
        s.richText = richText;
        s.alignment = alignment;
        s.wrap = wrap;
        s.truncate = false;
        // White has alpha 1, so tagged colours keep their own alpha here and BuildBatch multiplies
        // in the label's just once.
        s.color = Color::white();
        layout_ = TextLayout::Layout(text_, s, box);
        layoutKey_ = key;
    }
    return layout_;
}

bool TextMesh3D::RecordDraw(std::vector<std::uint32_t>& out) {
    if (!isActiveAndEnabled() || text_.empty()) return false;
    const TextLayoutResult& l = layout();
    if (l.glyphs.empty()) return false;
    // Widened first so that the shift by 32 is valid even where size_t has 32 bits.
    const auto key = static_cast<std::uint64_t>(layoutKey_);
    out.push_back(static_cast<std::uint32_t>(key));
    out.push_back(static_cast<std::uint32_t>(key >> 32));
    out.push_back(static_cast<std::uint32_t>(l.glyphs.size()));
    for (float f : {color_.r, color_.g, color_.b, color_.a}) out.push_back(std::bit_cast<std::uint32_t>(f));
    return true;
}

void TextMesh3D::PlaceBatch(OverlayBatch& out) const {
    out.space = OverlaySpace::World;
    out.sortingOrder = sortingOrder;
    // The scale is applied to the glyphs first, turning pixels into units, and the transform's
    // pose after it.
    out.localToWorld = transform().localToWorldMatrix() *
                       Matrix4x4::Scale(Vector3(unitsPerPixel, unitsPerPixel, unitsPerPixel));
}

bool TextMesh3D::BuildBatch(OverlayBatch& out) {
    if (!isActiveAndEnabled() || text_.empty()) return false;
    const TextLayoutResult& l = layout();
    if (l.glyphs.empty()) return false;
    PlaceBatch(out);
    OverlayText t;
    t.glyphs = l.glyphs;
    for (std::size_t i = 0; i < t.glyphs.size(); ++i) {
        Color& c = t.glyphs[i].color;
        // Works on the copied glyphs, so the cached layout stays white for the next colour change.
        c = l.colored[i] ? Color(c.r, c.g, c.b, c.a * color_.a) : color_;
    }
    out.Add(std::move(t));
    return true;
}

}  // namespace sky
