#pragma once
// Bobs its object up and down: after a random start delay, the offset from
// the rest position is amplitude x sin(speed x the physics clock), so items
// with the same settings bob in phase. A grabbed telekinetic object switches
// it off on itself; switched on again, it rests where it is then.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Vector3.h"

namespace sky {

class FloatingItem : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<FloatingItem>& t);

    float m_floatingAmplitude = 1.0f;
    float m_floatingSpeed = 2.0f;  // radians per second of the sine
    float m_activationDelayMin = 0.0f;
    float m_activationDelayMax = 1.0f;
    bool m_localSpace = true;

    // The current position becomes the rest position.
    void Restart();
    float TimeToActivation() const { return timeToActivation; }

protected:
    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;

    Vector3 initPos;
    float timeToActivation = 0.0f;
    float appliedOffset = 0.0f;  // the offset the position holds now
};

}  // namespace sky
