/*
 * Turns pointer events into two axis values. A press fixes the origin, then press and drag both go
 * through Follow, which places the thumb, reads its position back and raises the offset as a
 * fraction of movementRange. Release, end of drag and disabling meet in ResetToDefaultState. Since
 * movementRange is a divisor, RangeUsable has to pass before input is computed.
 */
#include "framework/InputJoyStick.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/math/Vector3.h"

namespace sky {

void InputJoyStick::Describe(TypeBuilder<InputJoyStick>& t) {
    t.Base<InputCaller>();
    t.Field("baseRectTransform", &InputJoyStick::baseRectTransform);
    t.Field("thumbRectTransform", &InputJoyStick::thumbRectTransform);
    t.Field("horizontal", &InputJoyStick::horizontal);
    t.Field("verticle", &InputJoyStick::verticle);
    t.Field("invertX", &InputJoyStick::invertX);
    t.Field("invertY", &InputJoyStick::invertY);
    t.PostInject("PostResolved", &InputJoyStick::PostResolved);
}

void InputJoyStick::PostResolved() {
    const RectTransform* base = baseRectTransform.Get();
    const RectTransform* thumb = thumbRectTransform.Get();
    // A base 200 wide with a thumb 80 wide gives a range of 120.
    movementRange = base && thumb ? base->rect().width - thumb->rect().width : 0.0f;
}

bool InputJoyStick::RangeUsable() {
    if (movementRange > 0.0f) return true;
    // A stick that no registry serves takes its range on first use.
    PostResolved();
    if (movementRange > 0.0f) return true;
    if (!rangeReported_) {
        rangeReported_ = true;
        Log::Error("joystick \"{}\" has a movement range of {} (its base must be wider than its thumb); it raises nothing",
                   isAttached() ? gameObject().name() : std::string(), movementRange);
    }
    return false;
}

void InputJoyStick::OnPointerDown(PointerEventData& eventData) {
    onPointerDown = eventData.position;
    // The base moves before Follow places the thumb, because a thumb parented to the base is
    // carried along with it.
    if (RectTransform* base = baseRectTransform.Get()) base->SetPosition(Vector3(onPointerDown, 0.0f));
    SetShown(true);
    Follow(eventData.position);
}

void InputJoyStick::OnDrag(PointerEventData& eventData) { Follow(eventData.position); }

void InputJoyStick::OnPointerUp(PointerEventData&) {
    SetShown(false);
    ResetToDefaultState();
}

// When a release has already reset the stick, this second pair of zeros matches the channels' last
// values and the hub drops it.
void InputJoyStick::OnEndDrag(PointerEventData&) { ResetToDefaultState(); }

void InputJoyStick::ResetToDefaultState() {
    // Cleared before the early return, so Direction() reads zero even when nothing can be raised.
    direction = Vector2::zero();
    if (!thumbRectTransform || !RangeUsable()) return;
    RaiseInput(horizontal, 0.0f);
    RaiseInput(verticle, 0.0f);
}

Vector2 InputJoyStick::LimitedOffset(const Vector2& offset) const {
    if (movementRange <= 0.0f) return Vector2::zero();
    // Keeps the direction and shortens the length: with a range of 100, an offset of (300, 400)
    // has length 500 and becomes (60, 80).
    if (offset.magnitude() > movementRange) return offset.normalized() * movementRange;
    return offset;
}

void InputJoyStick::Follow(const Vector2& position) {
    RectTransform* thumb = thumbRectTransform.Get();
    Vector2 thumbPosition = onPointerDown + LimitedOffset(position - onPointerDown);
    if (thumb) {
        thumb->SetPosition(Vector3(thumbPosition, 0.0f));
        // Input is taken from where the thumb really ended up, not from where it was asked to go.
        thumbPosition = Vector2(thumb->position());
    }
    if (!RangeUsable()) return;
    // Limited again because the position read back may differ from the one set. An offset of (60,
    // 80) over a range of 100 gives (0.6, 0.8), so a full diagonal does not reach 1 on both axes.
    const Vector2 input = LimitedOffset(thumbPosition - onPointerDown) / movementRange;
    direction = Vector2(invertX ? -input.x : input.x, invertY ? -input.y : input.y);
    RaiseInput(horizontal, direction.x);
    RaiseInput(verticle, direction.y);
}

void InputJoyStick::SetShown(bool shown) {
    // A rectangle that carries the joystick itself (or one of its parents)
    // stays shown: hiding it would switch the joystick off.
    for (const Ref<RectTransform>& r : {baseRectTransform, thumbRectTransform})
        if (RectTransform* rt = r.Get(); rt && !transform().IsChildOf(*rt)) rt->gameObject().SetActive(shown);
}

}  // namespace sky
