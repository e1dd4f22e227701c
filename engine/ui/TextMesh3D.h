#pragma once
// TextMesh3D: a text label placed in the scene (not on a canvas), e.g.
// floating combat texts. It lays out like Text in a width x height box
// around its origin, in text pixels of unitsPerPixel world units each, and
// is drawn as a world-space overlay batch with the transform's pose.
// On an object with a RectTransform the box is that rectangle.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Color.h"
#include "engine/render/OverlayBatch.h"
#include "engine/ui/FontStyleNames.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextLayout.h"

namespace sky {

class TextMesh3D : public MonoBehaviour {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string t);
    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    float fontSize = 36.0f;
    FontStyle fontStyle = FontStyle::Normal;
    bool richText = true;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    float width = 200.0f;
    float height = 50.0f;
    float unitsPerPixel = 0.01f;
    int sortingOrder = 0;

    const TextLayoutResult& layout();
    // The batch for this frame; false when there is nothing to draw.
    bool BuildBatch(OverlayBatch& out);
    // Appends what BuildBatch's glyphs are made from (the layout's inputs and
    // the colour); false when there is nothing to draw.
    bool RecordDraw(std::vector<std::uint32_t>& out);
    // Sets a batch BuildBatch filled to this frame's pose and order.
    void PlaceBatch(OverlayBatch& out) const;

    static void Describe(TypeBuilder<TextMesh3D>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Rect Box() const;
    std::string text_;
    Color color_ = Color::white();
    TextLayoutResult layout_;
    std::size_t layoutKey_ = 0;
};

}  // namespace sky
