#pragma once
// Layout sizes of a rectangle from its enabled ILayoutElement components:
// the value of the highest layoutPriority wins, the largest among equals;
// negative values are ignored. Preferred is at least min.
namespace sky {

class RectTransform;

class LayoutUtility {
public:
    static float GetMinSize(const RectTransform& rt, int axis);
    static float GetPreferredSize(const RectTransform& rt, int axis);
    static float GetFlexibleSize(const RectTransform& rt, int axis);
    static float GetMinWidth(const RectTransform& rt) { return GetMinSize(rt, 0); }
    static float GetPreferredWidth(const RectTransform& rt) { return GetPreferredSize(rt, 0); }
    static float GetFlexibleWidth(const RectTransform& rt) { return GetFlexibleSize(rt, 0); }
    static float GetMinHeight(const RectTransform& rt) { return GetMinSize(rt, 1); }
    static float GetPreferredHeight(const RectTransform& rt) { return GetPreferredSize(rt, 1); }
    static float GetFlexibleHeight(const RectTransform& rt) { return GetFlexibleSize(rt, 1); }
};

}  // namespace sky
