/*
 * Reads layout sizes off the components listed in a RectTransform's uiParts(). The public getters
 * pick the width or height accessor by axis, where 0 is horizontal and any other value vertical,
 * and hand it to Property, which chooses among the components. Nothing is cached, so each call
 * scans the list again.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>
#include <climits>

#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace sky {

namespace {
template <class F>
float Property(const RectTransform& rt, F&& get, float fallback) {
    float value = fallback;
    int best = INT_MIN;
    for (const ILayoutElement* e : rt.uiParts().layoutElements) {
        const float v = get(*e);
        // Skipping before the priority test lets a negative value defer to lower priorities: -1 at
        // priority 1 and 30 at priority 0 give 30.
        if (v < 0) continue;
        const int p = e->layoutPriority();
        if (p < best) continue;
        if (p > best) {
            value = v;
            best = p;
        } else if (v > value) {
            value = v;
        }
    }
    return value;
}
}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rt, int axis) {
    return axis == 0 ? Property(rt, [](const ILayoutElement& e) { return e.minWidth(); }, 0.0f)
                     : Property(rt, [](const ILayoutElement& e) { return e.minHeight(); }, 0.0f);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rt, int axis) {
    // Min and preferred are resolved separately and may come from different components: min 50
    // with preferred 30 gives 50.
    if (axis == 0)
        return std::max(Property(rt, [](const ILayoutElement& e) { return e.minWidth(); }, 0.0f),
                        Property(rt, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0.0f));
    return std::max(Property(rt, [](const ILayoutElement& e) { return e.minHeight(); }, 0.0f),
                    Property(rt, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0.0f));
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rt, int axis) {
    return axis == 0 ? Property(rt, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0.0f)
                     : Property(rt, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0.0f);
}

}  // namespace sky
