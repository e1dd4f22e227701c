/*
 * Writes the multiplier into the label once, at Start, and scales that label on request.
 */
#include "ui/BonusMultiplier.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

namespace sky {

void BonusMultiplier::Describe(TypeBuilder<BonusMultiplier>& t) {
    t.Base<MonoBehaviour>();
    t.Field("multiplyValue", &BonusMultiplier::multiplyValue).AtLeast(1);
    t.Field("bonusText", &BonusMultiplier::bonusText);
}

void BonusMultiplier::Start() {
    // A value of 3 reads x3; changing multiplyValue after this leaves the text as it is.
    if (Text* label = bonusText.Get()) label->SetText("x" + std::to_string(multiplyValue));
}

void BonusMultiplier::SetScale(float s) {
    if (Text* label = bonusText.Get()) label->transform().SetLocalScale(Vector3(s, s, s));
}

}  // namespace sky
