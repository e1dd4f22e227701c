/*
 * Lays out children in a line along one axis and fits them singly on the other. For each axis a
 * calculation pass adds up minimum, preferred and flexible sizes and stores the totals, and a
 * later placement pass reads them back to share out the real size. Both passes get child sizes
 * from GetChildSizes, so they agree on what a child asks for. The totals must therefore be fresh
 * when placement runs. The subclass picks the direction through isVertical().
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>
#include <functional>

#include "engine/math/Mathf.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace sky {

void HorizontalOrVerticalLayoutGroup::Describe(TypeBuilder<HorizontalOrVerticalLayoutGroup>& t) {
    t.Base<LayoutGroup>();
    t.Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing);
    t.Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth);
    t.Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
    t.Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth);
    t.Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    // The base step comes before CalcAlongAxis, which loops over rectChildren_.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, isVertical());
}
void HorizontalOrVerticalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, isVertical()); }
void HorizontalOrVerticalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, isVertical()); }
void HorizontalOrVerticalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, isVertical()); }

std::size_t HorizontalOrVerticalLayoutGroup::SettingsHash() const {
    std::size_t h = LayoutGroup::SettingsHash();
    // Each switch has its own bit, so no two combinations give the same flags value.
    const std::size_t flags = (childForceExpandWidth ? 1u : 0u) | (childForceExpandHeight ? 2u : 0u) |
                              (childControlWidth ? 4u : 0u) | (childControlHeight ? 8u : 0u);
    h ^= std::hash<float>()(spacing) * 31u + flags;
    return h;
}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis, bool controlSize,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
    // A child whose size is not controlled keeps its own: minimum and preferred are equal, so it
    // can neither shrink nor grow in the calculation.
    if (!controlSize) {
        min = child.sizeDelta()[axis];
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Forced expansion raises the weight to at least 1; a child that already asks for 2 keeps its
    // 2.
    if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float combinedPadding = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True when this axis runs across the line: the width of a column or the height of a row.
    // There the largest child decides; along the line the sizes add up.
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    for (RectTransform* child : rectChildren_) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    // The loop added a gap after the last child too. With padding 10, two children of 50 and
    // spacing 5 the sum is 10 + 55 + 55 = 120, and 115 after this. An empty group added no gap and
    // keeps just its padding.
    if (!alongOtherAxis && !rectChildren_.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    // A child may prefer less than its minimum, so the total is raised to keep preferred from
    // falling below minimum.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const float size = axis == 0 ? rt->rect().width : rt->rect().height;
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float alignment = GetAlignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    const float combinedPadding = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());

    if (alongOtherAxis) {
        const float innerSize = size - combinedPadding;
        for (RectTransform* child : rectChildren_) {
            float min, preferred, flexible;
            GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
            // Fills the inner size, but never below min, and not above preferred unless the child
            // is flexible. With size 200, padding 20, min 30 and preferred 80 a rigid child gets
            // 80 and a flexible one 180. The inner max keeps the clamp's bounds in order; a child
            // whose min exceeds the inner size overflows.
            const float required = std::clamp(innerSize, min, std::max(min, flexible > 0 ? size : preferred));
            const float start = GetStartOffset(axis, required);
            if (controlSize) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                // The child keeps its size and is shifted inside its cell: a cell of 100, a child
                // of 60 and an alignment of 0.5 give an offset of 20.
                const float offsetInCell = (required - child->sizeDelta()[axis]) * alignment;
                SetChildAlongAxis(*child, axis, start + offsetInCell);
            }
        }
        return;
    }

    float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
    float itemFlexibleMultiplier = 0;
    const float surplus = size - GetTotalPreferredSize(axis);
    if (surplus > 0) {
        // Space beyond the preferred total moves the whole line by the alignment when no child is
        // flexible; otherwise it is shared by weight. A surplus of 100 over a total weight of 2
        // gives 50 per unit. Padding is taken off because GetStartOffset is given the content size
        // alone.
        if (GetTotalFlexibleSize(axis) == 0) pos = GetStartOffset(axis, GetTotalPreferredSize(axis) - combinedPadding);
        else itemFlexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
    }
    float minMaxLerp = 0;
    // Below the preferred total, all children move from minimum to preferred by the same fraction:
    // size 150 between totals 100 and 200 gives 0.5, so a child with 40 and 80 gets 60. Equal
    // totals are skipped, as they would divide by zero.
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
        minMaxLerp = Mathf::Clamp01((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
    for (RectTransform* child : rectChildren_) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        float childSize = Mathf::Lerp(min, preferred, minMaxLerp);
        childSize += flexible * itemFlexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            const float offsetInCell = (childSize - child->sizeDelta()[axis]) * alignment;
            SetChildAlongAxis(*child, axis, pos + offsetInCell);
        }
        // Advances by the computed cell rather than the child's own size, so an uncontrolled child
        // still takes up its full share.
        pos += childSize + spacing;
    }
}

}  // namespace sky
