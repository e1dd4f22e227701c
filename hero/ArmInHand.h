#pragma once
// One arm rig of the hero, per spell school: the rig object (shown while its
// school is equipped; it carries the rig's WeaponController), the hands'
// animator, the decorative projectile shown while aiming or casting, the fly
// visuals and the holder of a carried quest item.
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "hero/MagicSchool.h"

namespace sky {

struct ArmInHand {
    MagicSchool armType = MagicSchool::None;
    Ref<GameObject> armInstance;
    Ref<Animator> armAnimator;       // bool parameter "Cast"
    Ref<GameObject> decorativeArrow;  // may be none
    Ref<GameObject> flyVisuals;       // may be none
    Ref<GameObject> stuffHolder;

    MagicSchool ArmType() const { return armType; }
    GameObject* ArmInstance() const { return armInstance.Get(); }
    Animator* ArmAnimator() const { return armAnimator.Get(); }
    GameObject* DecorativeArrow() const { return decorativeArrow.Get(); }
    GameObject* FlyVisuals() const { return flyVisuals.Get(); }
    GameObject* StuffHolder() const { return stuffHolder.Get(); }

    static void Describe(TypeBuilder<ArmInHand>& t) {
        t.Field("armType", &ArmInHand::armType);
        t.Field("armInstance", &ArmInHand::armInstance);
        t.Field("armAnimator", &ArmInHand::armAnimator);
        t.Field("decorativeArrow", &ArmInHand::decorativeArrow);
        t.Field("flyVisuals", &ArmInHand::flyVisuals);
        t.Field("stuffHolder", &ArmInHand::stuffHolder);
    }
};

}  // namespace sky
