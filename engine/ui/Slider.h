#pragma once
// Slider: a value between minValue and maxValue (whole numbers when set),
// always kept in range. onValueChanged runs whenever the value changes,
// from code or from the pointer, and not through SetValueWithoutNotify.
// The fill rectangle and the handle follow the value; pressing or dragging
// inside the handle's (or fill's) parent rectangle sets it.
#include "engine/core/EnumTable.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace sky {

class RectTransform;

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

template <>
struct EnumTraits<SliderDirection> {
    static constexpr EnumMember<SliderDirection> members[] = {
        {SliderDirection::LeftToRight, "LeftToRight"}, {SliderDirection::RightToLeft, "RightToLeft"},
        {SliderDirection::BottomToTop, "BottomToTop"}, {SliderDirection::TopToBottom, "TopToBottom"}};
};

// The rectangle axis a direction runs along (0 = x, 1 = y), and whether it
// runs against that axis (right to left, top to bottom).
constexpr int SliderAxis(SliderDirection d) {
    return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft ? 0 : 1;
}
constexpr bool SliderReversed(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    UIEvent<float> onValueChanged;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float n);
    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool v);
    SliderDirection direction() const { return direction_; }
    void SetDirection(SliderDirection d);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

    static void Describe(TypeBuilder<Slider>& t);

protected:
    void OnEnable() override;
    void OnAfterLoad() override;
    void OnRectTransformDimensionsChange() override { UpdateVisuals(); }

private:
    float ClampValue(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateDrag(PointerEventData& e);
    int axis() const { return SliderAxis(direction_); }
    bool reversed() const { return SliderReversed(direction_); }

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
    SliderDirection direction_ = SliderDirection::LeftToRight;
};

}  // namespace sky
