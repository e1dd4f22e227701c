/*
 * Moves a content rectangle behind a viewport by dragging, inertia, spring-back or scrollbars.
 * Bounds measures both rectangles in viewport space, and CalculateOffset derives from them how far
 * a proposed move must be corrected. Moves end in SetContentAnchoredPosition, which also updates
 * the bars and raises onValueChanged. OnBeginDrag records the start points that OnDrag relies on,
 * and LateUpdate tracks the velocity during a drag and uses it up afterwards.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UiFieldCodecs.h"

namespace sky {

namespace {
// Damps an overshoot so that it approaches viewSize but never reaches it, keeping its sign. For an
// overshoot of 100 in a view of 200: 100 * 0.55 / 200 = 0.275, 1 - 1 / 1.275 is about 0.216, and
// times 200 that gives about 43.
float RubberDelta(float overStretching, float viewSize) {
    return (1.0f - 1.0f / ((std::fabs(overStretching) * 0.55f / viewSize) + 1.0f)) * viewSize *
           Mathf::Sign(overStretching);
}
}  // namespace

void ScrollRect::Describe(TypeBuilder<ScrollRect>& t) {
    t.Base<UIBehaviour>();
    t.Field("content", &ScrollRect::content);
    t.Field("viewport", &ScrollRect::viewport);
    t.Field("horizontal", &ScrollRect::horizontal);
    t.Field("vertical", &ScrollRect::vertical);
    t.Field("movementType", &ScrollRect::movementType);
    t.Field("elasticity", &ScrollRect::elasticity);
    t.Field("inertia", &ScrollRect::inertia);
    t.Field("decelerationRate", &ScrollRect::decelerationRate);
    t.Field("horizontalScrollbar", &ScrollRect::horizontalScrollbar);
    t.Field("verticalScrollbar", &ScrollRect::verticalScrollbar);
    t.Field("onValueChanged", &ScrollRect::onValueChanged);
}

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return rectTransform();
}

// Remembers which bars were hooked, so OnDisable removes the listeners from those same bars even
// if the public references have been changed since.
void ScrollRect::OnEnable() {
    UIBehaviour::OnEnable();
    if (Scrollbar* h = horizontalScrollbar.Get()) {
        h->onValueChanged.AddListener(this, &ScrollRect::OnHorizontalBar);
        hookedH_ = Ref<Scrollbar>(h);
    }
    if (Scrollbar* v = verticalScrollbar.Get()) {
        v->onValueChanged.AddListener(this, &ScrollRect::OnVerticalBar);
        hookedV_ = Ref<Scrollbar>(v);
    }
}

void ScrollRect::OnDisable() {
    if (Scrollbar* h = hookedH_.Get()) h->onValueChanged.RemoveListener(this, &ScrollRect::OnHorizontalBar);
    if (Scrollbar* v = hookedV_.Get()) v->onValueChanged.RemoveListener(this, &ScrollRect::OnVerticalBar);
    hookedH_ = hookedV_ = Ref<Scrollbar>();
    // Ends a drag in progress and drops the velocity, so the content does not coast when the
    // component is enabled again.
    dragging_ = false;
    velocity_ = Vector2::zero();
    UIBehaviour::OnDisable();
}

// Takes the content's corners through world space into the viewport's space and boxes them, so a
// scaled or rotated content still gets an upright rectangle. With either rectangle absent both
// results are equal, which leaves nothing to scroll or correct.
void ScrollRect::Bounds(Rect& view, Rect& contentBounds) const {
    RectTransform* vr = viewRect();
    RectTransform* c = content.Get();
    view = vr ? vr->rect() : Rect();
    if (!vr || !c) {
        contentBounds = view;
        return;
    }
    Vector3 corners[4];
    c->GetWorldCorners(corners);
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Vector3& w : corners) {
        const Vector3 l = vr->InverseTransformPoint(w);
        x0 = std::min(x0, l.x);
        y0 = std::min(y0, l.y);
        x1 = std::max(x1, l.x);
        y1 = std::max(y1, l.y);
    }
    contentBounds = Rect::MinMaxRect(x0, y0, x1, y1);
}

// delta is a move not yet made; the result is what to add to it so that no gap shows. With a view
// of 0..100, content of 0..300 and a delta of 20, the content would start at 20, so the offset is
// -20. A switched-off axis gets no correction.
Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Rect view, cb;
    Bounds(view, cb);
    const bool axes[2] = {horizontal, vertical};
    for (int a = 0; a < 2; ++a) {
        if (!axes[a]) continue;
        const float cmin = cb.min()[a] + delta[a], cmax = cb.max()[a] + delta[a];
        const float vmin = view.min()[a], vmax = view.max()[a];
        const float minOffset = vmin - cmin;  // < 0: a gap before the content
        const float maxOffset = vmax - cmax;  // > 0: a gap after it
        if (cmax - cmin < vmax - vmin) {
            // Content smaller than the view: it stays at the view's top / left edge.
            offset[a] = a == 0 ? vmin - cmin : vmax - cmax;
            // Treats rounding noise as zero; otherwise LateUpdate would keep correcting content
            // that is already in place.
            if (std::fabs(offset[a]) < 0.001f) offset[a] = 0;
        } else if (minOffset < -0.001f) {
            offset[a] = minOffset;
        } else if (maxOffset > 0.001f) {
            offset[a] = maxOffset;
        }
    }
    return offset;
}

// With a view of 0..100 and content of -50..250, 200 units are hidden and the result is 50 / 200 =
// 0.25. The value is not clamped, so it leaves 0..1 while the content is pulled past an end.
float ScrollRect::NormalizedAlong(int a) const {
    Rect view, cb;
    Bounds(view, cb);
    const float hidden = cb.size()[a] - view.size()[a];
    // Content that fits has no hidden part to divide by, so the answer is just one end or the
    // other.
    if (hidden <= 0) return view.min()[a] > cb.min()[a] ? 1.0f : 0.0f;
    return (view.min()[a] - cb.min()[a]) / hidden;
}

// The inverse of NormalizedAlong: for 0.25 with 200 units hidden and a view starting at 0, the
// content's lower edge has to be at -50.
void ScrollRect::SetNormalizedAlong(float v, int a) {
    RectTransform* c = content.Get();
    if (!c) return;
    Rect view, cb;
    Bounds(view, cb);
    const float hidden = cb.size()[a] - view.size()[a];
    const float wantMin = view.min()[a] - v * hidden;
    const float delta = wantMin - cb.min()[a];
    if (std::fabs(delta) < 0.0001f) return;
    // Deltas are in viewport units; the content's parent is normally the viewport.
    Vector2 p = c->anchoredPosition();
    p[a] += delta;
    SetContentAnchoredPosition(p);
    // Stops inertia on this axis, so the content stays where it was put.
    velocity_[a] = 0;
}

Vector2 ScrollRect::normalizedPosition() const { return Vector2(NormalizedAlong(0), NormalizedAlong(1)); }
void ScrollRect::SetNormalizedPosition(const Vector2& p) {
    SetNormalizedAlong(p.x, 0);
    SetNormalizedAlong(p.y, 1);
}

// The common path for moving the content. A switched-off axis gets its old coordinate back, and an
// unchanged position returns early, so listeners hear only of real moves. The bars are updated
// first and already match when the listeners run.
void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
    RectTransform* c = content.Get();
    if (!c) return;
    const Vector2 old = c->anchoredPosition();
    if (!horizontal) p.x = old.x;
    if (!vertical) p.y = old.y;
    if (p == old) return;
    c->SetAnchoredPosition(p);
    UpdateScrollbars();
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::UpdateScrollbars() {
    Rect view, cb;
    Bounds(view, cb);
    if (Scrollbar* h = horizontalScrollbar.Get()) {
        // The handle shows the visible share: a view of 100 over content of 400 gives 0.25.
        // Content without width fills the bar.
        h->SetSize(cb.width > 0 ? Mathf::Clamp01(view.width / cb.width) : 1.0f);
        // Must not notify. Past an end the bar clamps the value, and its event would come back
        // through OnHorizontalBar, pull the content to the edge and end the spring movement.
        h->SetValueWithoutNotify(NormalizedAlong(0));
    }
    if (Scrollbar* v = verticalScrollbar.Get()) {
        v->SetSize(cb.height > 0 ? Mathf::Clamp01(view.height / cb.height) : 1.0f);
        v->SetValueWithoutNotify(NormalizedAlong(1));
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    velocity_ = Vector2::zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != PointerButton::Left || !IsActive()) return;
    RectTransform* vr = viewRect();
    RectTransform* c = content.Get();
    if (!vr || !c) return;
    // From the press, so the content stays under the finger across the drag threshold.
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*vr, e.pressPosition, nullptr, pointerStartLocal_))
        return;
    contentStartPosition_ = c->anchoredPosition();
    // Set only after both start points are stored, because OnDrag trusts them once this is true.
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || e.button != PointerButton::Left || !IsActive()) return;
    RectTransform* vr = viewRect();
    RectTransform* c = content.Get();
    if (!vr || !c) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*vr, e.position, nullptr, local)) return;
    // Works from the start of the drag and not from the last event, so errors do not add up and
    // the damping below is not applied to its own result.
    Vector2 pos = contentStartPosition_ + (local - pointerStartLocal_);
    const Vector2 offset = CalculateOffset(pos - c->anchoredPosition());
    pos += offset;
    // Adding the offset has put pos exactly on the edge, which is where Clamped leaves it. Elastic
    // then gives back the damped part: an offset of -100 in a view of 200 ends about 43 past the
    // edge.
    if (movementType == MovementType::Elastic) {
        const Rect view = vr->rect();
        if (offset.x != 0) pos.x -= RubberDelta(offset.x, view.width);
        if (offset.y != 0) pos.y -= RubberDelta(offset.y, view.height);
    }
    SetContentAnchoredPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    dragging_ = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    const float dt = Time::unscaledDeltaTime();
    // Also protects the division by dt further down.
    if (dt <= 0) return;
    const Vector2 offset = CalculateOffset(Vector2::zero());
    if (!dragging_ && (offset.sqrMagnitude() > 0 || velocity_.sqrMagnitude() > 0)) {
        Vector2 pos = c->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            if (movementType == MovementType::Elastic && offset[a] != 0) {
                float speed = velocity_[a];
                // The lower limit keeps an elasticity of 0 from giving SmoothDamp a zero smoothing
                // time.
                const float smooth = std::max(elasticity, 0.0001f);
                pos[a] = Mathf::SmoothDamp(pos[a], pos[a] + offset[a], speed, smooth, Mathf::Infinity, dt);
                // Speeds below 1 unit per second are dropped, so the movement comes to rest
                // instead of creeping.
                if (std::fabs(speed) < 1) speed = 0;
                velocity_[a] = speed;
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of the frame rate: at
                // 0.135, 13.5% of the speed is left after one second, however many frames that
                // took.
                velocity_[a] *= std::pow(decelerationRate, dt);
                if (std::fabs(velocity_[a]) < 1) velocity_[a] = 0;
                pos[a] += velocity_[a] * dt;
            } else {
                velocity_[a] = 0;
            }
        }
        // Checks the proposed position before it is applied, so clamped content does not overshoot
        // for a frame.
        if (movementType == MovementType::Clamped) pos += CalculateOffset(pos - c->anchoredPosition());
        SetContentAnchoredPosition(pos);
    }
    if (dragging_ && inertia) {
        const Vector2 pos = c->anchoredPosition();
        if (hasPrev_) {
            const Vector2 v = (pos - prevPosition_) / dt;
            // Blends the measured speed in gradually, 20% of it at a dt of 0.02, so one uneven
            // frame does not decide how fast the content coasts after release.
            velocity_ = Vector2::Lerp(velocity_, v, dt * 10.0f);
        }
    }
    // Stored after this frame's movement, so the next difference covers only what happens from
    // here on. hasPrev_ keeps the very first frame from measuring against an unset position.
    prevPosition_ = c->anchoredPosition();
    hasPrev_ = true;
}

}  // namespace sky
