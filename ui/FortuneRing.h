#pragma once
// A fortune-wheel widget: its arrow holder swings about the view axis by
// arrowAmplitude x sin(game clock x arrowSpeed) degrees, and the angle maps
// to the modifier of the sector it points at (1 outside every sector).
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "ui/FortuneRingSector.h"

namespace sky {

class Transform;

class FortuneRing : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<FortuneRing>& t);

    Ref<Transform> arrowHolder;
    float arrowAmplitude = 90.0f;
    float arrowSpeed = 1.0f;
    std::vector<FortuneRingSector> sectors;

    float GetBonusModifier() const;
    float arrowAngle() const { return angle_; }

protected:
    void Update() override;

private:
    float angle_ = 0.0f;
};

}  // namespace sky
