#pragma once
// RectTransform: a Transform with a rectangle, placed relative to its
// parent's rectangle by anchors. A GameObject gets one with
// AddComponent<RectTransform>(), which replaces its plain Transform.
//
// Model: the size is parentSize * (anchorMax - anchorMin) + sizeDelta; the
// pivot sits at anchoredPosition from the anchor reference point
// parentRect.min + parentSize * Lerp(anchorMin, anchorMax, pivot). The
// rectangle is in local space around the pivot. The local position (of the
// Transform) is the pivot in the parent's local space, so moving the
// transform by code moves anchoredPosition with it. A parent without a
// rectangle counts as an empty rectangle at its origin.
//
// Changes propagate at once: a new size re-places the children and calls
// OnRectTransformDimensionsChange on the components of every object whose
// size changed.
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace sky {

class UIBehaviour;
class Graphic;
class Canvas;
class CanvasGroup;
class Mask;
class RectMask2D;
class ILayoutElement;
class ILayoutController;
class ILayoutGroup;

class RectTransform : public Transform {
public:
    enum class Edge { Left, Right, Top, Bottom };
    enum class Axis { Horizontal = 0, Vertical = 1 };

    RectTransform();
    ~RectTransform() override;

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 anchoredPosition() const;
    Vector3 anchoredPosition3D() const;
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    // Local rectangle around the pivot.
    const Rect& rect() const { return rect_; }

    // Each setter keeps the other stored values (anchoredPosition, sizeDelta...).
    void SetAnchorMin(const Vector2& v);
    void SetAnchorMax(const Vector2& v);
    void SetAnchors(const Vector2& min, const Vector2& max);
    void SetPivot(const Vector2& v);
    void SetSizeDelta(const Vector2& v);
    void SetAnchoredPosition(const Vector2& v);
    void SetAnchoredPosition3D(const Vector3& v);
    void SetOffsetMin(const Vector2& v);
    void SetOffsetMax(const Vector2& v);
    // Full stretch over the parent with the given insets (left/bottom, right/top).
    void Stretch(const Vector2& offsetMin = Vector2::zero(), const Vector2& offsetMax = Vector2::zero());

    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Corners in the order bottom-left, top-left, top-right, bottom-right.
    void GetLocalCorners(Vector3 out[4]) const;
    void GetWorldCorners(Vector3 out[4]) const;

    RectTransform* parentRect() const;

    // Components of this object that the toolkit walks (kept by UIBehaviour
    // enable/disable; only enabled ones are listed).
    struct UiParts {
        std::vector<UIBehaviour*> all;
        std::vector<ILayoutElement*> layoutElements;
        std::vector<ILayoutController*> layoutControllers;  // self controllers first
        ILayoutGroup* layoutGroup = nullptr;
        Graphic* graphic = nullptr;
        Canvas* canvas = nullptr;
        CanvasGroup* canvasGroup = nullptr;
        Mask* mask = nullptr;
        RectMask2D* rectMask = nullptr;
    };
    const UiParts& uiParts() const { return parts_; }
    void RegisterUi(UIBehaviour& b);
    void UnregisterUi(UIBehaviour& b);

    // Grows whenever the rectangle or the placement changes.
    std::uint64_t rectVersion() const { return rectVersion_; }

    static void Describe(TypeBuilder<RectTransform>& t);

protected:
    void OnTransformChanged() override;
    void OnAfterLoad() override;

private:
    Rect ParentRectValue() const;
    static Vector2 AnchorReference(const Rect& parent, const Vector2& aMin, const Vector2& aMax, const Vector2& pivot);
    // Sets everything from the placement and re-places the pivot.
    void Apply(const Vector2& aMin, const Vector2& aMax, const Vector2& pivot, const Vector2& sizeDelta,
               const Vector2& anchoredPos);
    // Recomputes the rectangle and re-places the pivot for the parent's
    // rectangle, keeping anchoredPosition and sizeDelta.
    void UpdateRect(const Rect& parent);
    void NotifyRectChanged(const Rect& oldRect, bool sizeChanged);
    void AdoptUiComponents();
    void Reclassify();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    Rect rect_{-50.0f, -50.0f, 100.0f, 100.0f};
    // Mirror of anchoredPosition: moved with the local position by code,
    // kept when the parent's rectangle changes. Serialized.
    Vector2 anchoredPosition_;
    Vector3 knownLocal_;
    Transform* knownParent_ = nullptr;
    InstanceId knownParentId_ = 0;
    bool attached_ = false;
    bool applying_ = false;
    std::uint64_t rectVersion_ = 1;
    UiParts parts_;
};

// Helper: the RectTransform of a transform, or null.
RectTransform* AsRectTransform(Transform* t);
inline RectTransform* AsRectTransform(Transform& t) { return AsRectTransform(&t); }

}  // namespace sky
