/*
 * Converts a value of 0..1 into anchors for the handle, and pointer positions back into a value.
 * The public setters for the value go through Set, which clamps, snaps, redraws and then notifies
 * if asked. A press or the start of a drag stores in grabOffset_ where the handle is held, and
 * MoveTo subtracts it so the handle keeps that place under the pointer.
 */
#include "engine/ui/Scrollbar.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiFieldCodecs.h"

namespace sky {

void Scrollbar::Describe(TypeBuilder<Scrollbar>& t) {
    t.Base<Selectable>();
    t.Field("handleRect", &Scrollbar::handleRect);
    t.Field("direction", &Scrollbar::direction_);
    t.Field("value", &Scrollbar::value_);
    t.Field("size", &Scrollbar::size_);
    t.Field("numberOfSteps", &Scrollbar::steps_);
    t.Field("onValueChanged", &Scrollbar::onValueChanged);
}

void Scrollbar::Set(float v, bool notify) {
    v = Mathf::Clamp01(v);
    // Five steps make four intervals: 0.6 * 4 = 2.4 rounds to 2, giving 0.5. Requiring more than
    // one step avoids dividing by zero.
    if (steps_ > 1) v = std::round(v * static_cast<float>(steps_ - 1)) / static_cast<float>(steps_ - 1);
    // An unchanged value is still redrawn but raises no event, which also ends loops between a
    // listener and the bar.
    if (v == value_) {
        UpdateVisuals();
        return;
    }
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Scrollbar::SetSize(float s) {
    size_ = Mathf::Clamp01(s);
    UpdateVisuals();
}
void Scrollbar::SetNumberOfSteps(int n) {
    steps_ = n;
    // Snaps the current value to the new steps, and listeners are told if that moves it.
    Set(value_, true);
}
void Scrollbar::SetDirection(SliderDirection d) {
    direction_ = d;
    UpdateVisuals();
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}
void Scrollbar::OnAfterLoad() {
    Selectable::OnAfterLoad();
    // Describe binds the fields themselves and not the setters, so the handle has to be placed
    // from them here.
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = handleRect.Get();
    if (!handle) return;
    const int a = axis();
    const float start = value_ * (1.0f - size_);
    Vector2 mn = Vector2::zero(), mx = Vector2::one();
    if (reversed()) {
        mn[a] = 1.0f - start - size_;
        mx[a] = 1.0f - start;
    } else {
        mn[a] = start;
        mx[a] = start + size_;
    }
    handle->SetAnchors(mn, mx);
}

void Scrollbar::MoveTo(PointerEventData& e) {
    RectTransform* handle = handleRect.Get();
    RectTransform* track = handle ? handle->parentRect() : nullptr;
    if (!track) return;
    const Canvas* c = targetGraphic ? targetGraphic->canvas() : nullptr;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*track, e.position, c ? c->eventCamera() : nullptr,
                                                                  local))
        return;
    const int a = axis();
    const Rect r = track->rect();
    const float length = a == 0 ? r.width : r.height;
    const float free = length * (1.0f - size_);
    // A handle as long as the track has no room to move, and dividing by free would be
    // meaningless.
    if (free <= 0) return;
    // On a track of 200 with size 0.2, free is 160. A pointer 100 along the track, holding the
    // handle at 20, gives 80 / 160 = 0.5. Results outside 0..1 are clamped by Set.
    float n = (local[a] - r.min()[a] - grabOffset_) / free;
    if (reversed()) n = 1.0f - n;
    SetValue(n);
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button != PointerButton::Left || !IsActive() || !IsInteractable()) return;
    // A press on the track centres the handle under the pointer.
    RectTransform* handle = handleRect.Get();
    RectTransform* track = handle ? handle->parentRect() : nullptr;
    if (!track) return;
    const int a = axis();
    const float length = a == 0 ? track->rect().width : track->rect().height;
    grabOffset_ = length * size_ * 0.5f;
    // A press on the handle itself leaves it in place; only a press elsewhere on the track makes
    // it jump.
    if (!RectTransformUtility::RectangleContainsScreenPoint(*handle, e.position, nullptr)) MoveTo(e);
}

void Scrollbar::OnBeginDrag(PointerEventData& e) {
    RectTransform* handle = handleRect.Get();
    if (!handle || !IsActive() || !IsInteractable()) return;
    Vector2 local;
    if (RectTransformUtility::ScreenPointToLocalPointInRectangle(*handle, e.position, nullptr, local)) {
        const int a = axis();
        // Replaces the half-length set by the press with the real grip point, so the handle does
        // not jump when the drag starts.
        grabOffset_ = local[a] - handle->rect().min()[a];
    }
}

void Scrollbar::OnDrag(PointerEventData& e) {
    if (e.button != PointerButton::Left || !IsActive() || !IsInteractable()) return;
    MoveTo(e);
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

}  // namespace sky
