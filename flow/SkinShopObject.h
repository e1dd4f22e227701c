#pragma once
// One skin of the start skin selector: its model on the wall, the model's
// animator (told when the skin is chosen) and its two scales.
#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

struct SkinShopObject {
    Ref<sky::Animator> Animator;
    Ref<sky::Transform> TransformComponent;  // its object's name is reported as the chosen skin
    float ZoomScale = 1.0f;             // the selected skin
    float ReducedScale = 1.0f;          // the others

    static void Describe(TypeBuilder<SkinShopObject>& t) {
        t.Field("Animator", &SkinShopObject::Animator);
        t.Field("TransformComponent", &SkinShopObject::TransformComponent).NotEmpty();
        t.Field("ZoomScale", &SkinShopObject::ZoomScale).Positive();
        t.Field("ReducedScale", &SkinShopObject::ReducedScale).Positive();
    }
};

}  // namespace sky
