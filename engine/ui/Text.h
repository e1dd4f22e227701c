#pragma once
// Text: a label on a canvas. Plain or rich text (RichText tags), laid out
// in the rectangle by alignment; horizontal overflow wraps or runs over,
// vertical overflow truncates lines that do not fit or runs over; best fit
// picks the largest size between resizeTextMinSize and resizeTextMaxSize
// that fits. As a layout element its preferred width is the unwrapped
// width and its preferred height the wrapped height at the current width.
#include <string>

#include "engine/core/EnumTable.h"
#include "engine/ui/ContentLayoutElement.h"
#include "engine/ui/FontStyleNames.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextLayout.h"

namespace sky {

enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

template <>
struct EnumTraits<HorizontalWrapMode> {
    static constexpr EnumMember<HorizontalWrapMode> members[] = {{HorizontalWrapMode::Wrap, "Wrap"},
                                                                 {HorizontalWrapMode::Overflow, "Overflow"}};
};
template <>
struct EnumTraits<VerticalWrapMode> {
    static constexpr EnumMember<VerticalWrapMode> members[] = {{VerticalWrapMode::Truncate, "Truncate"},
                                                               {VerticalWrapMode::Overflow, "Overflow"}};
};
class Text : public Graphic, public ContentLayoutElement {
public:
    Text();

    const std::string& text() const { return text_; }
    void SetText(std::string value);
    int fontSize() const { return fontSize_; }
    void SetFontSize(int v);
    FontStyle fontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle v);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float v);
    bool supportRichText() const { return richText_; }
    void SetSupportRichText(bool v);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a);
    HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
    void SetHorizontalOverflow(HorizontalWrapMode m);
    VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
    void SetVerticalOverflow(VerticalWrapMode m);
    bool resizeTextForBestFit() const { return bestFit_; }
    void SetResizeTextForBestFit(bool v);
    int resizeTextMinSize() const { return bestFitMin_; }
    int resizeTextMaxSize() const { return bestFitMax_; }
    void SetResizeTextRange(int minSize, int maxSize);

    // The layout as drawn now (lines shown, size chosen by best fit...).
    const TextLayoutResult& layout();
    // Size used by the last layout (differs from fontSize with best fit).
    float usedFontSize() const { return usedSize_; }

    float preferredWidth() const override;
    float preferredHeight() const override;

    static void Describe(TypeBuilder<Text>& t);

protected:
    void OnPopulateMesh(UIMesh& mesh, const Rect& r) override;

private:
    TextSettings Settings() const;
    void Changed();

    std::string text_;
    int fontSize_ = 14;
    FontStyle fontStyle_ = FontStyle::Normal;
    float lineSpacing_ = 1.0f;
    bool richText_ = true;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
    bool bestFit_ = false;
    int bestFitMin_ = 10;
    int bestFitMax_ = 40;

    TextLayoutResult layout_;
    Rect layoutRect_{0, 0, -1, -1};
    bool layoutDirty_ = true;
    float usedSize_ = 14.0f;
    mutable float cachedPrefWidth_ = -1;
    mutable float cachedPrefHeight_ = -1;
    mutable float cachedPrefHeightWidth_ = -1;
};

}  // namespace sky
