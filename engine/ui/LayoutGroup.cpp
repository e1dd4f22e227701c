/*
 * Gathers the children a layout group places and offers derived groups the means to report sizes
 * and position children. The horizontal input step collects the child list, and later steps of the
 * pass reuse it, so it has to run first. Totals are stored per axis, 0 for horizontal and 1 for
 * vertical, and the size getters return them. Signature condenses settings and children into one
 * number for detecting changes.
 */
#include "engine/ui/LayoutGroup.h"

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace sky {

namespace {
// The result depends on the order of the values, so swapping the left and right padding normally
// changes the hash.
inline void Mix(std::size_t& h, std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); }
inline std::size_t F(float f) { return std::hash<float>()(f); }
}  // namespace

void RectOffset::Describe(TypeBuilder<RectOffset>& t) {
    t.Field("left", &RectOffset::left);
    t.Field("right", &RectOffset::right);
    t.Field("top", &RectOffset::top);
    t.Field("bottom", &RectOffset::bottom);
}

void LayoutGroup::Describe(TypeBuilder<LayoutGroup>& t) {
    t.Base<UIBehaviour>();
    t.Field("padding", &LayoutGroup::padding);
    t.Field("childAlignment", &LayoutGroup::childAlignment);
}

void LayoutGroup::OnEnable() {
    UIBehaviour::OnEnable();
    world().System<UISystem>().RegisterLayoutGroup(*this);
    SetDirty();
}

void LayoutGroup::OnDisable() {
    // The system is looked up rather than demanded, since it may be absent by the time a group is
    // disabled.
    if (UISystem* ui = world().FindSystem<UISystem>()) ui->UnregisterLayoutGroup(*this);
    SetDirty();
    UIBehaviour::OnDisable();
}

void LayoutGroup::SetDirty() {
    if (RectTransform* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

std::size_t LayoutGroup::SettingsHash() const {
    std::size_t h = 0;
    Mix(h, static_cast<std::size_t>(padding.left));
    Mix(h, static_cast<std::size_t>(padding.right));
    Mix(h, static_cast<std::size_t>(padding.top));
    Mix(h, static_cast<std::size_t>(padding.bottom));
    Mix(h, static_cast<std::size_t>(childAlignment));
    return h;
}

std::size_t LayoutGroup::Signature() const {
    std::size_t h = SettingsHash();
    for (const auto& ch : gameObject().children()) {
        if (!ch->activeSelf()) continue;
        // Ids are mixed in child order, so reordering, adding, removing or toggling a child shows
        // up as a change.
        Mix(h, static_cast<std::size_t>(ch->GetInstanceID()));
    }
    return h;
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    // Rebuilt from scratch on each pass, as the raw pointers are only as current as the last
    // collection.
    rectChildren_.clear();
    for (const auto& ch : gameObject().children()) {
        if (!ch->activeInHierarchy()) continue;
        if (RectTransform* rt = AsRectTransform(ch->transform())) rectChildren_.push_back(rt);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    totalMin_[axis] = min;
    totalPreferred_[axis] = preferred;
    totalFlexible_[axis] = flexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    return axis == 0 ? HorizontalFraction(childAlignment) : VerticalFractionFromTop(childAlignment);
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required = requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    const RectTransform* rt = rectTransform();
    const float available = rt ? (axis == 0 ? rt->rect().width : rt->rect().height) : 0.0f;
    // The space left over is shared out by the alignment fraction. Width 100, paddings of 10 and
    // 10 and content of 60 leave 20; a fraction of 0.5 starts at 10 + 10 = 20. When the content is
    // too large the surplus is negative, and any fraction above 0 moves the start back.
    const float surplus = available - required;
    return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) const {
    // The child keeps its size: its current size delta is passed back as the size.
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos,
                                        child.sizeDelta()[axis]);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) const {
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

}  // namespace sky
