#pragma once
// ScrollRect: drags its content inside a viewport. normalizedPosition is
// (0, 0) at the bottom-left end of the content and (1, 1) at the top-right.
// Movement: Unrestricted, Elastic (springs back over elasticity seconds) or
// Clamped (never past the ends). With inertia the content keeps moving
// after a drag, its velocity multiplied by decelerationRate each second.
// Time is unscaled, so scroll views work while the game is paused.
#include "engine/core/EnumTable.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIEvent.h"

namespace sky {

class RectTransform;
class Scrollbar;

enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

template <>
struct EnumTraits<MovementType> {
    static constexpr EnumMember<MovementType> members[] = {
        {MovementType::Unrestricted, "Unrestricted"}, {MovementType::Elastic, "Elastic"},
        {MovementType::Clamped, "Clamped"}};
};

class ScrollRect : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // empty: this object's rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    UIEvent<Vector2> onValueChanged;

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(const Vector2& p);
    float horizontalNormalizedPosition() const { return NormalizedAlong(0); }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedAlong(v, 0); }
    float verticalNormalizedPosition() const { return NormalizedAlong(1); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedAlong(v, 1); }
    Vector2 velocity() const { return velocity_; }
    void SetVelocity(const Vector2& v) { velocity_ = v; }
    void StopMovement() { velocity_ = Vector2::zero(); }
    bool isDragging() const { return dragging_; }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

    static void Describe(TypeBuilder<ScrollRect>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    RectTransform* viewRect() const;
    // Content and view bounds in the viewport's local space.
    void Bounds(Rect& view, Rect& contentBounds) const;
    Vector2 CalculateOffset(const Vector2& delta) const;
    float NormalizedAlong(int axis) const;
    void SetNormalizedAlong(float v, int axis);
    void SetContentAnchoredPosition(Vector2 p);
    void UpdateScrollbars();
    void OnHorizontalBar(float v) { SetNormalizedAlong(v, 0); }
    void OnVerticalBar(float v) { SetNormalizedAlong(v, 1); }

    Vector2 velocity_;
    bool dragging_ = false;
    Vector2 pointerStartLocal_;
    Vector2 contentStartPosition_;
    Vector2 prevPosition_;
    bool hasPrev_ = false;
    Ref<Scrollbar> hookedH_;
    Ref<Scrollbar> hookedV_;
};

}  // namespace sky
