/*
 * Maps a number in a range to anchor positions for a fill and a handle, and maps pointer positions
 * back to that number. Pointer input runs through UpdateDrag to SetNormalizedValue and ends, like
 * the value setters, in Set, which clamps, stores, redraws and then notifies. Enabling and loading
 * bypass Set: they clamp the stored value and redraw without running onValueChanged.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiFieldCodecs.h"

namespace sky {

void Slider::Describe(TypeBuilder<Slider>& t) {
    t.Base<Selectable>();
    t.Field("fillRect", &Slider::fillRect);
    t.Field("handleRect", &Slider::handleRect);
    t.Field("direction", &Slider::direction_);
    t.Field("minValue", &Slider::minValue_);
    t.Field("maxValue", &Slider::maxValue_);
    t.Field("wholeNumbers", &Slider::wholeNumbers_);
    t.Field("value", &Slider::value_);
    t.Field("onValueChanged", &Slider::onValueChanged);
}

float Slider::ClampValue(float v) const {
    float lo = minValue_, hi = maxValue_;
    // A range given backwards (min 10, max 0) still clamps between 0 and 10.
    if (lo > hi) std::swap(lo, hi);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers_) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    const float n = ClampValue(v);
    if (n == value_) return;
    // Stored before the listeners run, so they read the new value, and a listener that sets the
    // same value again stops at the test above.
    value_ = n;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    if (Mathf::Approximately(minValue_, maxValue_)) return 0.0f;
    return Mathf::InverseLerp(minValue_, maxValue_, value_);
}
void Slider::SetNormalizedValue(float n) { SetValue(Mathf::Lerp(minValue_, maxValue_, n)); }

void Slider::SetMinValue(float v) {
    minValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}
void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    // Set returns early when the value still fits, though its relative position has moved: value
    // 0.5 goes from 0.5 to 0.25 when the maximum rises from 1 to 2. Hence the separate
    // UpdateVisuals.
    Set(value_, true);
    UpdateVisuals();
}
void Slider::SetWholeNumbers(bool v) {
    wholeNumbers_ = v;
    Set(value_, true);
    UpdateVisuals();
}
void Slider::SetDirection(SliderDirection d) {
    direction_ = d;
    UpdateVisuals();
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    value_ = ClampValue(value_);
    UpdateVisuals();
}

void Slider::OnAfterLoad() {
    Selectable::OnAfterLoad();
    value_ = ClampValue(value_);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const int a = axis();
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 mn = Vector2::zero(), mx = Vector2::one();
        // With n = 0.25 the fill covers 0 to 0.25 of its parent along the axis, or 0.75 to 1 when
        // reversed.
        if (reversed()) mn[a] = 1.0f - n;
        else mx[a] = n;
        fill->SetAnchors(mn, mx);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 mn = Vector2::zero(), mx = Vector2::one();
        const float p = reversed() ? 1.0f - n : n;
        mn[a] = p;
        mx[a] = p;
        handle->SetAnchors(mn, mx);
    }
}

void Slider::UpdateDrag(PointerEventData& e) {
    RectTransform* container = nullptr;
    if (RectTransform* h = handleRect.Get()) container = h->parentRect();
    if (!container)
        if (RectTransform* f = fillRect.Get()) container = f->parentRect();
    if (!container) return;
    const Rect r = container->rect();
    const int a = axis();
    const float size = a == 0 ? r.width : r.height;
    // A collapsed container would make the division below meaningless.
    if (size <= 0) return;
    const Canvas* c = targetGraphic ? targetGraphic->canvas() : nullptr;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*container, e.position, c ? c->eventCamera() : nullptr,
                                                                  local))
        return;
    // Measured from the low edge: local 50 in a rectangle from -100 to 100 gives 150 / 200 = 0.75,
    // or 0.25 when reversed.
    float n = Mathf::Clamp01((local[a] - r.min()[a]) / size);
    if (reversed()) n = 1.0f - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button != PointerButton::Left || !IsActive() || !IsInteractable()) return;
    UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (e.button != PointerButton::Left || !IsActive() || !IsInteractable()) return;
    UpdateDrag(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

}  // namespace sky
