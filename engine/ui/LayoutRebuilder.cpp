/*
 * Runs layout over a tree of rectangles in two recursive walks per axis. Calculate visits children
 * before their parent, so a parent can sum up finished sizes; Control sets the parent first, so
 * children divide a settled rectangle. Marking only passes the request to the world's UISystem, if
 * there is one.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace sky {

namespace {

void Calculate(RectTransform& rt, int axis) {
    if (!rt.gameObject().activeInHierarchy()) return;
    const auto& parts = rt.uiParts();
    // A rectangle without layout elements or a group ends the descent, so nothing below it is
    // calculated in this walk.
    if (!parts.layoutElements.empty() || parts.layoutGroup) {
        for (const auto& ch : rt.gameObject().children())
            if (RectTransform* c = AsRectTransform(ch->transform())) Calculate(*c, axis);
    }
    // By index: an element may (rarely) enable or disable others.
    for (std::size_t i = 0; i < parts.layoutElements.size(); ++i) {
        if (axis == 0) parts.layoutElements[i]->CalculateLayoutInputHorizontal();
        else parts.layoutElements[i]->CalculateLayoutInputVertical();
    }
}

void Control(RectTransform& rt, int axis) {
    if (!rt.gameObject().activeInHierarchy()) return;
    const auto& parts = rt.uiParts();
    // Control likewise stops at the first rectangle without a controller.
    if (parts.layoutControllers.empty()) return;
    for (std::size_t i = 0; i < parts.layoutControllers.size(); ++i) {
        if (axis == 0) parts.layoutControllers[i]->SetLayoutHorizontal();
        else parts.layoutControllers[i]->SetLayoutVertical();
    }
    for (const auto& ch : rt.gameObject().children())
        if (RectTransform* c = AsRectTransform(ch->transform())) Control(*c, axis);
}

}  // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rt) {
    if (!rt.isAttached()) return;
    if (UISystem* ui = rt.gameObject().world().FindSystem<UISystem>()) ui->MarkLayoutForRebuild(rt);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rt) {
    if (!rt.isAttached()) return;
    UISystem* ui = rt.gameObject().world().FindSystem<UISystem>();
    // The system is told before and after the pass; without a system the pass still runs.
    if (ui) ui->BeginRebuild();
    Rebuild(rt);
    if (ui) ui->EndRebuild();
}

void LayoutRebuilder::Rebuild(RectTransform& root) {
    if (!root.isAttached() || !root.gameObject().activeInHierarchy()) return;
    // Widths are set before the vertical inputs are calculated, so a height may depend on the
    // final width.
    Calculate(root, 0);
    Control(root, 0);
    Calculate(root, 1);
    Control(root, 1);
}

}  // namespace sky
