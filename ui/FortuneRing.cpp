/*
 * Recomputes a swing angle from the game clock each frame, and on request looks the last one up in
 * the sector list.
 */
#include "ui/FortuneRing.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

namespace sky {

void FortuneRing::Describe(TypeBuilder<FortuneRing>& t) {
    t.Base<MonoBehaviour>();
    t.Field("arrowHolder", &FortuneRing::arrowHolder);
    t.Field("arrowAmplitude", &FortuneRing::arrowAmplitude);
    t.Field("arrowSpeed", &FortuneRing::arrowSpeed);
    t.Field("sectors", &FortuneRing::sectors);
}

void FortuneRing::Update() {
    angle_ = arrowAmplitude * std::sin(Time::time() * arrowSpeed);
    if (Transform* arrow = arrowHolder.Get()) arrow->SetLocalRotation(Quaternion::Euler(Vector3(0.0f, 0.0f, angle_)));
}

// Before the first Update the angle is 0. Where two sectors share an edge, the one earlier in the
// list wins.
float FortuneRing::GetBonusModifier() const {
    for (const FortuneRingSector& sector : sectors)
        if (angle_ >= sector.AngleMin && angle_ <= sector.AngleMax) return sector.BonusModifier;
    return 1.0f;
}

}  // namespace sky
