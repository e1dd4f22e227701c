/*
 * Keeps a label's text settings and turns them into positioned glyphs on demand. Setters go
 * through Changed, which drops the cached layout and preferred sizes and marks the graphic dirty;
 * layout, preferredWidth and preferredHeight recompute when next asked. Colour stays out of the
 * layout and is applied while the mesh is filled.
 */
#include "engine/ui/Text.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFieldCodecs.h"

namespace sky {

Text::Text() { color_ = Color(50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f); }

void Text::Describe(TypeBuilder<Text>& t) {
    t.Base<Graphic>();
    t.Field("text", &Text::text_);
    t.Field("fontSize", &Text::fontSize_);
    t.Field("fontStyle", &Text::fontStyle_);
    t.Field("lineSpacing", &Text::lineSpacing_);
    t.Field("supportRichText", &Text::richText_);
    t.Field("alignment", &Text::alignment_);
    t.Field("horizontalOverflow", &Text::horizontalOverflow_);
    t.Field("verticalOverflow", &Text::verticalOverflow_);
    t.Field("resizeTextForBestFit", &Text::bestFit_);
    t.Field("resizeTextMinSize", &Text::bestFitMin_);
    t.Field("resizeTextMaxSize", &Text::bestFitMax_);
}

void Text::Changed() {
    layoutDirty_ = true;
    // -1 marks both sizes as not computed; the getters test for a negative value.
    cachedPrefWidth_ = cachedPrefHeight_ = -1;
    SetAllDirty();
}

void Text::SetText(std::string value) {
    // Setting the same text again, as per-frame updates often do, costs no new layout.
    if (value == text_) return;
    text_ = std::move(value);
    Changed();
}
void Text::SetFontSize(int v) {
    if (v == fontSize_) return;
    fontSize_ = v;
    Changed();
}
void Text::SetFontStyle(FontStyle v) {
    fontStyle_ = v;
    Changed();
}
void Text::SetLineSpacing(float v) {
    lineSpacing_ = v;
    Changed();
}
void Text::SetSupportRichText(bool v) {
    richText_ = v;
    Changed();
}
void Text::SetAlignment(TextAnchor a) {
    alignment_ = a;
    Changed();
}
void Text::SetHorizontalOverflow(HorizontalWrapMode m) {
    horizontalOverflow_ = m;
    Changed();
}
void Text::SetVerticalOverflow(VerticalWrapMode m) {
    verticalOverflow_ = m;
    Changed();
}
void Text::SetResizeTextForBestFit(bool v) {
    bestFit_ = v;
    Changed();
}
void Text::SetResizeTextRange(int minSize, int maxSize) {
    bestFitMin_ = minSize;
    bestFitMax_ = maxSize;
    Changed();
}

TextSettings Text::Settings() const {
    TextSettings s;
    // A size of zero or less is laid out as 1.
    s.fontSize = static_cast<float>(fontSize_ > 0 ? fontSize_ : 1);
    s.fontStyle = fontStyle_;
    s.richText = richText_;
    s.alignment = alignment_;
    s.wrap = horizontalOverflow_ == HorizontalWrapMode::Wrap;
    s.truncate = verticalOverflow_ == VerticalWrapMode::Truncate;
    s.lineSpacing = lineSpacing_;
    s.color = Color::white();
    return s;
}

const TextLayoutResult& Text::layout() {
    const RectTransform* rt = rectTransform();
    const Rect r = rt ? rt->rect() : Rect();
    // The rect is compared as well, so a resize triggers a new layout even when no setter ran.
    if (layoutDirty_ || !(r == layoutRect_)) {
        TextSettings s = Settings();
        // Best fit replaces the size only here; the preferred sizes below still use the fontSize_
        // setting.
        if (bestFit_) s.fontSize = TextLayout::BestFitSize(text_, s, r, bestFitMin_, bestFitMax_);
        usedSize_ = s.fontSize;
        layout_ = TextLayout::Layout(text_, s, r);
        layoutRect_ = r;
        layoutDirty_ = false;
    }
    return layout_;
}

void Text::OnPopulateMesh(UIMesh& mesh, const Rect& /*r*/) {
    const TextLayoutResult& l = layout();
    // A copy, so the tinting below leaves the cached layout white for the next fill.
    mesh.glyphs = l.glyphs;
    // Laid out in white: the label colour applies here, so fades do not re-run the layout.
    for (std::size_t i = 0; i < mesh.glyphs.size(); ++i) {
        Color& c = mesh.glyphs[i].color;
        // Glyphs flagged in colored keep their own RGB and take only the label's alpha: 0.8 under
        // a label alpha of 0.5 becomes 0.4. The others take the label colour whole. The flags are
        // read by glyph index, so both arrays must stay parallel.
        c = l.colored[i] ? Color(c.r, c.g, c.b, c.a * color_.a) : color_;
    }
}

float Text::preferredWidth() const {
    if (cachedPrefWidth_ < 0) cachedPrefWidth_ = TextLayout::PreferredWidth(text_, Settings());
    return cachedPrefWidth_;
}

float Text::preferredHeight() const {
    const RectTransform* rt = rectTransform();
    const float w = rt ? rt->rect().width : 0.0f;
    // Wrapping makes the height depend on the width, so the cached value holds only for the width
    // it was computed with. Without a RectTransform that width is 0.
    if (cachedPrefHeight_ < 0 || cachedPrefHeightWidth_ != w) {
        cachedPrefHeight_ = TextLayout::PreferredHeight(text_, Settings(), w);
        cachedPrefHeightWidth_ = w;
    }
    return cachedPrefHeight_;
}

}  // namespace sky
