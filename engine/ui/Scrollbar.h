#pragma once
// Scrollbar: a handle of relative size `size` along a track at position
// `value` (both 0..1; numberOfSteps > 1 snaps the value). onValueChanged
// runs when the value changes, not through SetValueWithoutNotify. Dragging
// the handle or pressing the track moves it.
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIEvent.h"

namespace sky {

class Scrollbar : public Selectable,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IInitializePotentialDragHandler {
public:
    UIEvent<float> onValueChanged;
    Ref<RectTransform> handleRect;

    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    virtual void SetValueWithoutNotify(float v) { Set(v, false); }
    float size() const { return size_; }
    void SetSize(float s);
    int numberOfSteps() const { return steps_; }
    void SetNumberOfSteps(int n);
    SliderDirection direction() const { return direction_; }
    void SetDirection(SliderDirection d);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

    static void Describe(TypeBuilder<Scrollbar>& t);

protected:
    void OnEnable() override;
    void OnAfterLoad() override;
    void OnRectTransformDimensionsChange() override { UpdateVisuals(); }
    void Set(float v, bool notify);
    void UpdateVisuals();

private:
    void MoveTo(PointerEventData& e);
    int axis() const { return SliderAxis(direction_); }
    bool reversed() const { return SliderReversed(direction_); }

    float value_ = 0.0f;
    float size_ = 0.2f;
    int steps_ = 0;
    SliderDirection direction_ = SliderDirection::LeftToRight;
    float grabOffset_ = 0.0f;  // pointer position within the handle, along the axis
};

}  // namespace sky
