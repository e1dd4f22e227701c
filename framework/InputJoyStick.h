#pragma once
// Floating movement joystick. A touch moves the base under the finger and
// shows base and thumb; dragging moves the thumb up to `movementRange`
// pixels from the touch point and raises the thumb's offset divided by that
// range (each axis in -1..1, times Sensitivity) on `horizontal` and
// `verticle`. Release hides base and thumb; release, end of drag and
// disabling raise 0 on both channels. Muted while the desktop module is
// active. The stick's current value (each axis in -1..1 after inversion,
// before Sensitivity) is kept for readers whether or not a hub listens.
//
// Pointer positions are screen pixels; under a screen-space canvas world
// units are pixels, so base and thumb are placed by world position.
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "framework/InputCaller.h"

namespace sky {

class InputJoyStick : public InputCaller,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IDragHandler,
                      public IEndDragHandler {
public:
    Ref<RectTransform> baseRectTransform;
    Ref<RectTransform> thumbRectTransform;
    InputType horizontal = InputType::HorizontalMove;
    InputType verticle = InputType::VerticalMove;
    bool invertX = false;
    bool invertY = false;

    static void Describe(TypeBuilder<InputJoyStick>& t);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

    void ResetToDefaultState() override;
    InputTypeSet GetInputTypes() const override { return {}; }

    // Base width minus thumb width, taken after injection (0 without them).
    float MovementRange() const { return movementRange; }
    Vector2 TouchOrigin() const { return onPointerDown; }
    // The stick's current value: zero at rest.
    Vector2 Direction() const { return direction; }
    float Horizontal() const { return direction.x; }
    float Vertical() const { return direction.y; }

private:
    // After injection: the range from the two rectangles.
    void PostResolved();
    // Thumb placement and input for a pointer at `position`.
    void Follow(const Vector2& position);
    Vector2 LimitedOffset(const Vector2& offset) const;
    void SetShown(bool shown);
    // False (logged once) when the range cannot turn offsets into input.
    bool RangeUsable();

    float movementRange = 0.0f;
    Vector2 onPointerDown;
    Vector2 direction;
    bool rangeReported_ = false;
};

}  // namespace sky
