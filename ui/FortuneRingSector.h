#pragma once
// One sector of the fortune ring: the arrow angles it spans (degrees, both
// ends included) and the bonus modifier it stands for.
#include "engine/core/TypeBuilder.h"

namespace sky {

struct FortuneRingSector {
    float AngleMin = 0.0f;
    float AngleMax = 0.0f;
    float BonusModifier = 1.0f;

    static void Describe(TypeBuilder<FortuneRingSector>& t) {
        t.Field("AngleMin", &FortuneRingSector::AngleMin);
        t.Field("AngleMax", &FortuneRingSector::AngleMax);
        t.Field("BonusModifier", &FortuneRingSector::BonusModifier);
    }
};

}  // namespace sky
