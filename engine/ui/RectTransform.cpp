/*
 * Keeps a rectangle, its pivot's local position and the anchor values behind them in step. Setters
 * go through Apply, which stores the values and calls UpdateRect to derive rect_ and the local
 * position from the parent's rectangle; NotifyRectChanged then passes a changed rectangle on to
 * children, component hooks and the parent's layout group. Movement made on the Transform comes
 * back through OnTransformChanged, which turns it into anchoredPosition_; knownLocal_ and
 * applying_ tell the two directions apart. The object also indexes its enabled UI components,
 * rebuilding the index whenever one registers or unregisters.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UiFieldCodecs.h"

namespace sky {

namespace {
// Exact on purpose of change detection: a tolerance would let small moves go unrecorded.
bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
}  // namespace

RectTransform* AsRectTransform(Transform* t) {
    if (!t) return nullptr;
    // The exact type match avoids a dynamic_cast in the common case; subclasses still reach the
    // cast below. typeid needs the null check above, as it throws on a dereferenced null pointer.
    if (typeid(*t) == typeid(RectTransform)) return static_cast<RectTransform*>(t);
    return dynamic_cast<RectTransform*>(t);
}

RectTransform::RectTransform() = default;
RectTransform::~RectTransform() = default;

void RectTransform::Describe(TypeBuilder<RectTransform>& t) {
    t.Base<Transform>();
    t.Field("anchorMin", &RectTransform::anchorMin_);
    t.Field("anchorMax", &RectTransform::anchorMax_);
    t.Field("pivot", &RectTransform::pivot_);
    t.Field("sizeDelta", &RectTransform::sizeDelta_);
    t.Field("anchoredPosition", &RectTransform::anchoredPosition_);
}

RectTransform* RectTransform::parentRect() const { return AsRectTransform(parent()); }

Rect RectTransform::ParentRectValue() const {
    if (const RectTransform* p = parentRect()) return p->rect_;
    return Rect();
}

Vector2 RectTransform::AnchorReference(const Rect& parent, const Vector2& aMin, const Vector2& aMax,
                                       const Vector2& pivot) {
    // Example on x: parent x -100 and width 200, anchors 0.25 to 0.75, pivot 0.5 give a = 0.5 and
    // a reference point of 0.
    const Vector2 a(aMin.x + (aMax.x - aMin.x) * pivot.x, aMin.y + (aMax.y - aMin.y) * pivot.y);
    return Vector2(parent.x + parent.width * a.x, parent.y + parent.height * a.y);
}

Vector2 RectTransform::anchoredPosition() const { return anchoredPosition_; }
Vector3 RectTransform::anchoredPosition3D() const {
    return Vector3(anchoredPosition_.x, anchoredPosition_.y, localPosition().z);
}
// With anchoredPosition 10, sizeDelta 100 and pivot 0.5, offsetMin is -40 and offsetMax is 60;
// their difference is always sizeDelta.
Vector2 RectTransform::offsetMin() const { return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_); }
Vector2 RectTransform::offsetMax() const {
    return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
}

// The arguments are often references to the members themselves. That works because each one
// aliases only the member it is assigned to; passing pivot_ as an anchor, say, could read a value
// already overwritten.
void RectTransform::Apply(const Vector2& aMin, const Vector2& aMax, const Vector2& pivot, const Vector2& sizeDelta,
                          const Vector2& anchoredPos) {
    anchorMin_ = aMin;
    anchorMax_ = aMax;
    pivot_ = pivot;
    sizeDelta_ = sizeDelta;
    anchoredPosition_ = anchoredPos;
    UpdateRect(ParentRectValue());
}

void RectTransform::SetAnchorMin(const Vector2& v) { Apply(v, anchorMax_, pivot_, sizeDelta_, anchoredPosition_); }
void RectTransform::SetAnchorMax(const Vector2& v) { Apply(anchorMin_, v, pivot_, sizeDelta_, anchoredPosition_); }
void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
    Apply(min, max, pivot_, sizeDelta_, anchoredPosition_);
}
void RectTransform::SetPivot(const Vector2& v) { Apply(anchorMin_, anchorMax_, v, sizeDelta_, anchoredPosition_); }
void RectTransform::SetSizeDelta(const Vector2& v) { Apply(anchorMin_, anchorMax_, pivot_, v, anchoredPosition_); }
void RectTransform::SetAnchoredPosition(const Vector2& v) { Apply(anchorMin_, anchorMax_, pivot_, sizeDelta_, v); }
void RectTransform::SetAnchoredPosition3D(const Vector3& v) {
    const Vector3 lp = localPosition();
    // The anchored placement has no z, so it goes into the local position directly; UpdateRect
    // then carries it along unchanged.
    if (lp.z != v.z) SetLocalPosition(Vector3(lp.x, lp.y, v.z));
    SetAnchoredPosition(Vector2(v.x, v.y));
}

// Moves the min edges and leaves offsetMax where it is. From the values -40 and 60 with pivot 0.5,
// setting -20 gives offset 20, sizeDelta 80 and anchoredPosition 20, so offsetMax is still 20 + 40
// = 60.
void RectTransform::SetOffsetMin(const Vector2& v) {
    const Vector2 offset = v - offsetMin();
    Apply(anchorMin_, anchorMax_, pivot_, sizeDelta_ - offset,
          anchoredPosition_ + Vector2::Scale(offset, Vector2::one() - pivot_));
}

// The mirror case: the position shifts by offset * pivot, which keeps offsetMin fixed.
void RectTransform::SetOffsetMax(const Vector2& v) {
    const Vector2 offset = v - offsetMax();
    Apply(anchorMin_, anchorMax_, pivot_, sizeDelta_ + offset, anchoredPosition_ + Vector2::Scale(offset, pivot_));
}

void RectTransform::Stretch(const Vector2& offMin, const Vector2& offMax) {
    // offsetMin = anchoredPosition - sizeDelta * pivot; offsetMax = anchoredPosition + sizeDelta * (1 - pivot)
    const Vector2 negMax(-offMax.x, -offMax.y);
    // Insets of 10 and 20 give sizeDelta -30 and, at pivot 0.5, anchoredPosition -5; a parent 200
    // wide then yields a width of 170.
    const Vector2 sd = negMax - offMin;
    const Vector2 ap = offMin + Vector2::Scale(sd, pivot_);
    Apply(Vector2::zero(), Vector2::one(), pivot_, sd, ap);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    const Rect parent = ParentRectValue();
    const float parentSize = i == 0 ? parent.width : parent.height;
    Vector2 sd = sizeDelta_;
    // Cancels the share of the size that comes from the anchors: full stretch in a parent of 200
    // needs -50 to reach 150. With anchors apart, a later parent resize changes the size again.
    sd[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
    Apply(anchorMin_, anchorMax_, pivot_, sd, anchoredPosition_);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool end = edge == Edge::Top || edge == Edge::Right;
    const float anchor = end ? 1.0f : 0.0f;
    Vector2 aMin = anchorMin_, aMax = anchorMax_, sd = sizeDelta_, ap = anchoredPosition_;
    // Both anchors meet on the chosen edge, so sizeDelta is the whole size on this axis; the other
    // axis is untouched.
    aMin[axis] = anchor;
    aMax[axis] = anchor;
    sd[axis] = size;
    // Right edge, inset 10, size 50, pivot 0.5: the pivot lands at -35 and the right side at -10
    // from the parent's edge.
    ap[axis] = end ? -inset - size * (1.0f - pivot_[axis]) : inset + size * pivot_[axis];
    Apply(aMin, aMax, pivot_, sd, ap);
}

void RectTransform::GetLocalCorners(Vector3 out[4]) const {
    const Rect& r = rect_;
    out[0] = Vector3(r.xMin(), r.yMin(), 0);
    out[1] = Vector3(r.xMin(), r.yMax(), 0);
    out[2] = Vector3(r.xMax(), r.yMax(), 0);
    out[3] = Vector3(r.xMax(), r.yMin(), 0);
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    GetLocalCorners(out);
    const Matrix4x4& m = localToWorldMatrix();
    for (int i = 0; i < 4; ++i) out[i] = m.MultiplyPoint3x4(out[i]);
}

// Does nothing further when neither the rectangle nor the position changes, which ends the
// propagation down the tree.
void RectTransform::UpdateRect(const Rect& parent) {
    const Rect old = rect_;
    const Vector2 size(parent.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                       parent.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y);
    rect_ = Rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
    const Vector2 ref = AnchorReference(parent, anchorMin_, anchorMax_, pivot_);
    const Vector3 lp = localPosition();
    const Vector3 want(ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, lp.z);
    if (!Same(want, lp) || !(rect_ == old)) ++rectVersion_;
    if (!Same(want, lp)) {
        // Recorded before the move so that OnTransformChanged does not later take this placement
        // for an outside move and add it to anchoredPosition_ a second time.
        knownLocal_ = want;
        applying_ = true;
        SetLocalPosition(want);
        applying_ = false;
    }
    // Runs after the pivot is placed. A pivot change alone alters rect_ but not its size, so it
    // re-places children without calling the size hooks.
    if (!(rect_ == old)) NotifyRectChanged(old, old.width != rect_.width || old.height != rect_.height);
}

// Children are updated first, so their hooks run before the ones on this object.
void RectTransform::NotifyRectChanged(const Rect& /*oldRect*/, bool sizeChanged) {
    if (!isAttached()) return;
    GameObject& go = gameObject();
    for (const auto& ch : go.children())
        if (RectTransform* rt = AsRectTransform(ch->transform())) rt->UpdateRect(rect_);
    if (!sizeChanged || !go.activeInHierarchy()) return;
    // Snapshot: a hook may add or remove components.
    std::vector<Ref<Component>> comps;
    comps.reserve(go.components().size());
    for (const auto& c : go.components())
        if (c.get() != this) comps.emplace_back(c.get());
    for (auto& r : comps) {
        // An earlier hook may have destroyed or disabled this component, so its state is checked
        // just before the call.
        Component* c = r.Get();
        if (c && c->isActiveAndEnabled() && !c->isDestroyPending()) HookAccess::RectDimensionsChanged(*c);
    }
    // A parent layout group re-places its children when one of them changes size.
    if (RectTransform* p = parentRect(); p && p->parts_.layoutGroup) {
        if (UISystem* ui = go.world().FindSystem<UISystem>()) ui->MarkLayoutForRebuild(*p);
    }
}

void RectTransform::OnTransformChanged() {
    // While UpdateRect is moving the pivot, the anchored values are already correct and must not
    // be derived back from it.
    if (!isAttached() || applying_) return;
    if (!attached_) {
        attached_ = true;
        knownLocal_ = localPosition();
        knownParent_ = parent();
        knownParentId_ = knownParent_ ? knownParent_->GetInstanceID() : 0;
        const Rect parent = ParentRectValue();
        const Vector2 ref = AnchorReference(parent, anchorMin_, anchorMax_, pivot_);
        // On first attachment the existing local position wins: anchoredPosition_ is solved from
        // it, so UpdateRect leaves the object where it stood, apart from rounding.
        anchoredPosition_ = Vector2(knownLocal_.x - ref.x, knownLocal_.y - ref.y);
        AdoptUiComponents();
        UpdateRect(parent);
        return;
    }
    const Vector3 lp = localPosition();
    if (!Same(lp, knownLocal_)) {
        // A move from x 10 to 15 adds 5. This comes before the parent check because UpdateRect
        // would otherwise overwrite the new position with one built from the old
        // anchoredPosition_.
        anchoredPosition_ += Vector2(lp.x - knownLocal_.x, lp.y - knownLocal_.y);
        knownLocal_ = lp;
        ++rectVersion_;
    }
    Transform* p = parent();
    const InstanceId pid = p ? p->GetInstanceID() : 0;
    // The id catches a different parent that was allocated at the address of a former one. The
    // remembered pointer is only compared here, never dereferenced.
    if (p != knownParent_ || pid != knownParentId_) {
        knownParent_ = p;
        knownParentId_ = pid;
        UpdateRect(ParentRectValue());
    }
}

// The described fields are raw members, so filling them bypasses the setters; applying them to
// themselves rebuilds rect_ and the local position.
void RectTransform::OnAfterLoad() { Apply(anchorMin_, anchorMax_, pivot_, sizeDelta_, anchoredPosition_); }

// Picks up behaviours that were already enabled before this RectTransform was attached.
void RectTransform::AdoptUiComponents() {
    for (const auto& c : gameObject().components())
        if (auto* b = dynamic_cast<UIBehaviour*>(c.get()); b && b->isActiveAndEnabled()) RegisterUi(*b);
}

void RectTransform::RegisterUi(UIBehaviour& b) {
    // Registering twice is harmless, which matters because AdoptUiComponents may meet behaviours
    // that are already listed.
    if (std::find(parts_.all.begin(), parts_.all.end(), &b) != parts_.all.end()) return;
    parts_.all.push_back(&b);
    // Keep the components' own order on the object.
    if (isAttached()) {
        std::vector<UIBehaviour*> ordered;
        ordered.reserve(parts_.all.size());
        for (const auto& c : gameObject().components())
            if (auto* u = dynamic_cast<UIBehaviour*>(c.get());
                u && std::find(parts_.all.begin(), parts_.all.end(), u) != parts_.all.end())
                ordered.push_back(u);
        // If a registered behaviour is not among the object's components, the counts differ and
        // arrival order is kept, so no entry is lost.
        if (ordered.size() == parts_.all.size()) parts_.all = std::move(ordered);
    }
    Reclassify();
}

void RectTransform::UnregisterUi(UIBehaviour& b) {
    auto it = std::find(parts_.all.begin(), parts_.all.end(), &b);
    if (it == parts_.all.end()) return;
    parts_.all.erase(it);
    Reclassify();
}

// Rebuilds every list and pointer from p.all. One behaviour may fill several roles; for the single
// pointers the first match in component order wins, so removing it promotes the next.
void RectTransform::Reclassify() {
    UiParts& p = parts_;
    p.layoutElements.clear();
    p.layoutControllers.clear();
    p.layoutGroup = nullptr;
    p.graphic = nullptr;
    p.canvas = nullptr;
    p.canvasGroup = nullptr;
    p.mask = nullptr;
    p.rectMask = nullptr;
    for (UIBehaviour* b : p.all) {
        if (auto* e = dynamic_cast<ILayoutElement*>(b)) p.layoutElements.push_back(e);
        if (auto* c = dynamic_cast<ILayoutSelfController*>(b)) p.layoutControllers.push_back(c);
        if (auto* g = dynamic_cast<ILayoutGroup*>(b); g && !p.layoutGroup) p.layoutGroup = g;
        if (auto* g = dynamic_cast<Graphic*>(b); g && !p.graphic) p.graphic = g;
        if (auto* c = dynamic_cast<Canvas*>(b); c && !p.canvas) p.canvas = c;
        if (auto* c = dynamic_cast<CanvasGroup*>(b); c && !p.canvasGroup) p.canvasGroup = c;
        if (auto* m = dynamic_cast<Mask*>(b); m && !p.mask) p.mask = m;
        if (auto* m = dynamic_cast<RectMask2D*>(b); m && !p.rectMask) p.rectMask = m;
    }
    // A second pass appends the remaining controllers, which keeps all self controllers ahead of
    // them whatever the component order.
    for (UIBehaviour* b : p.all)
        if (auto* c = dynamic_cast<ILayoutController*>(b); c && !dynamic_cast<ILayoutSelfController*>(b))
            p.layoutControllers.push_back(c);
}

}  // namespace sky
