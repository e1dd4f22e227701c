#pragma once
// Easing functions: progress 0..1 in, eased progress out (0 -> 0, 1 -> 1,
// except the Flash family with an even number of flashes, which ends at 0).
// Back eases overshoot by `overshoot` (1.70158 by default); Elastic eases
// use it as amplitude (at least 1) and `period` as their period (0.3 when
// 0). The Flash eases blink `overshoot` times (rounded, at least 1).
#include "engine/core/EnumTable.h"

namespace sky {

enum class Ease {
    Unset,  // the tween system's default ease (OutQuad)
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    Flash, InFlash, OutFlash, InOutFlash,
};

template <>
struct EnumTraits<Ease> {
    static constexpr EnumMember<Ease> members[] = {
        {Ease::Unset, "Unset"},         {Ease::Linear, "Linear"},         {Ease::InSine, "InSine"},
        {Ease::OutSine, "OutSine"},     {Ease::InOutSine, "InOutSine"},   {Ease::InQuad, "InQuad"},
        {Ease::OutQuad, "OutQuad"},     {Ease::InOutQuad, "InOutQuad"},   {Ease::InCubic, "InCubic"},
        {Ease::OutCubic, "OutCubic"},   {Ease::InOutCubic, "InOutCubic"}, {Ease::InQuart, "InQuart"},
        {Ease::OutQuart, "OutQuart"},   {Ease::InOutQuart, "InOutQuart"}, {Ease::InQuint, "InQuint"},
        {Ease::OutQuint, "OutQuint"},   {Ease::InOutQuint, "InOutQuint"}, {Ease::InExpo, "InExpo"},
        {Ease::OutExpo, "OutExpo"},     {Ease::InOutExpo, "InOutExpo"},   {Ease::InCirc, "InCirc"},
        {Ease::OutCirc, "OutCirc"},     {Ease::InOutCirc, "InOutCirc"},   {Ease::InElastic, "InElastic"},
        {Ease::OutElastic, "OutElastic"}, {Ease::InOutElastic, "InOutElastic"}, {Ease::InBack, "InBack"},
        {Ease::OutBack, "OutBack"},     {Ease::InOutBack, "InOutBack"},   {Ease::InBounce, "InBounce"},
        {Ease::OutBounce, "OutBounce"}, {Ease::InOutBounce, "InOutBounce"}, {Ease::Flash, "Flash"},
        {Ease::InFlash, "InFlash"},     {Ease::OutFlash, "OutFlash"},     {Ease::InOutFlash, "InOutFlash"}};
};

constexpr float kDefaultOvershoot = 1.70158f;

// t is clamped to [0, 1]. Unset evaluates as OutQuad.
float EaseEvaluate(Ease ease, float t, float overshoot = kDefaultOvershoot, float period = 0.0f);

}  // namespace sky
