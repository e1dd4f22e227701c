/*
 * Samples one pointer per frame instead of reacting to each drag event. OnDrag only records which
 * pointer to follow and where it started; Update turns its movement into input, and
 * ResetToDefaultState drops it again. Press and release travel separately and do not affect the
 * tracking.
 */
#include "framework/InputTouchPad.h"

#include <algorithm>

#include "engine/input/Screen.h"

namespace sky {

void InputTouchPad::Describe(TypeBuilder<InputTouchPad>& t) {
    t.Base<InputCaller>();
    t.Field("HorizontalType", &InputTouchPad::HorizontalType);
    t.Field("VecrticalType", &InputTouchPad::VecrticalType);
    t.Field("downAndUpInputType", &InputTouchPad::downAndUpInputType);
    t.Field("activeInStandalone", &InputTouchPad::activeInStandalone);
}

void InputTouchPad::Awake() {
    InputCaller::Awake();
    // Read once, so a later change of screen size does not alter the scale. Both axes share this
    // divisor, so equal finger movement gives equal input on each.
    maxScreenSide = static_cast<float>(std::max(Screen::width(), Screen::height()));
}

void InputTouchPad::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

void InputTouchPad::OnDrag(PointerEventData& eventData) {
    if (tracking_) return;
    // Update reads the position through this handle, so tracking relies on the same record being
    // updated during the drag.
    pointerData = Ref<PointerEventData>(&eventData);
    tracking_ = true;
    lastPosition = Vector3(eventData.position, 0.0f);
}

void InputTouchPad::OnEndDrag(PointerEventData& eventData) {
    // Compared by identity, so another finger ending its drag does not stop the tracked one.
    if (tracking_ && pointerData.Get() == &eventData) ResetToDefaultState();
}

void InputTouchPad::Update() {
    if (!tracking_) return;
    const PointerEventData* data = pointerData.Get();
    if (!data) {
        // The pointer went away without an end of drag: back to rest.
        ResetToDefaultState();
        return;
    }
    const Vector3 position(data->position, 0.0f);
    const Vector3 d = position - lastPosition;
    // Advanced even while raises are muted, so unmuting causes no jump. Moving 96 pixels right on
    // a 1920 pixel side raises -0.05 before Sensitivity.
    lastPosition = position;
    RaiseInput(HorizontalType, -d.x / maxScreenSide);
    RaiseInput(VecrticalType, -d.y / maxScreenSide);
}

void InputTouchPad::ResetToDefaultState() {
    pointerData = Ref<PointerEventData>();
    tracking_ = false;
    RaiseInput(HorizontalType, 0.0f);
    RaiseInput(VecrticalType, 0.0f);
}

void InputTouchPad::OnPointerDown(PointerEventData&) {
    // The float literal selects the float overload, so Sensitivity scales the press too: at 0.5
    // the channel gets 0.5.
    if (downAndUpInputType != InputType::None) RaiseInput(downAndUpInputType, 1.0f);
}

void InputTouchPad::OnPointerUp(PointerEventData&) {
    if (downAndUpInputType != InputType::None) RaiseInput(downAndUpInputType, 0.0f);
}

}  // namespace sky
