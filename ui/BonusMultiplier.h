#pragma once
// One multiplier cell of the mission-result slider: its value and its label
// ("x" and the value), enlarged while the slider is over the cell.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class Text;

class BonusMultiplier : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<BonusMultiplier>& t);

    int multiplyValue = 2;
    Ref<Text> bonusText;

    int MultiplyValue() const { return multiplyValue; }
    // The label's local scale becomes (s, s, s).
    void SetScale(float s);

protected:
    void Start() override;
};

}  // namespace sky
