#pragma once
// Look pad: turns finger drags into look deltas. The first pointer that
// drags on the pad is tracked (others are ignored); each frame its movement
// since the previous frame, divided by the longer screen side and negated,
// is raised on HorizontalType and VecrticalType (times Sensitivity), so
// dragging right or up gives negative values. The drag starts with the
// first movement (no drag threshold). End of the tracked drag, or
// disabling, forgets the pointer and raises 0 on both channels. Press and
// release raise 1 and 0 on downAndUpInputType unless it is None. Muted on
// the desktop unless activeInStandalone.
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"
#include "framework/InputCaller.h"

namespace sky {

class InputTouchPad : public InputCaller,
                      public IDragHandler,
                      public IEndDragHandler,
                      public IInitializePotentialDragHandler,
                      public IPointerUpHandler,
                      public IPointerDownHandler {
public:
    InputType HorizontalType = InputType::Horizontal;
    InputType VecrticalType = InputType::Vertical;
    InputType downAndUpInputType = InputType::None;
    bool activeInStandalone = false;

    static void Describe(TypeBuilder<InputTouchPad>& t);

    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;

    void ResetToDefaultState() override;
    InputTypeSet GetInputTypes() const override { return {}; }
    bool DisableIfMouseControll() const override { return !activeInStandalone; }

    bool isTracking() const { return tracking_; }
    float MaxScreenSide() const { return maxScreenSide; }

protected:
    // Injection, then the longer screen side.
    void Awake() override;
    void Update() override;

private:
    Ref<PointerEventData> pointerData;
    bool tracking_ = false;  // also true when the tracked record vanished
    Vector3 lastPosition;
    float maxScreenSide = 0.0f;
};

}  // namespace sky
