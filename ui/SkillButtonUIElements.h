#pragma once
// One skill-panel slot in the spell inventory's mirror of the panel: the
// spell's icon and level, a shining background while it holds a spell, and
// the arrow (a button) that puts the selected spell into the slot.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace sky {

struct SkillButtonUIElements {
    Ref<Image> skillsPanelIcon;
    Ref<GameObject> skillsPanelArrow;
    Ref<Text> skillsPanelLevel;
    Ref<Image> shiningBackground;

    static void Describe(TypeBuilder<SkillButtonUIElements>& t) {
        t.Field("skillsPanelIcon", &SkillButtonUIElements::skillsPanelIcon);
        t.Field("skillsPanelArrow", &SkillButtonUIElements::skillsPanelArrow);
        t.Field("skillsPanelLevel", &SkillButtonUIElements::skillsPanelLevel);
        t.Field("shiningBackground", &SkillButtonUIElements::shiningBackground);
    }
};

}  // namespace sky
