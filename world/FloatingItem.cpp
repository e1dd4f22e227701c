#include "world/FloatingItem.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"

namespace sky {

void FloatingItem::Describe(TypeBuilder<FloatingItem>& t) {
    t.Base<MonoBehaviour>();
    t.Field("m_floatingAmplitude", &FloatingItem::m_floatingAmplitude);
    t.Field("m_floatingSpeed", &FloatingItem::m_floatingSpeed);
    t.Field("m_activationDelayMin", &FloatingItem::m_activationDelayMin).AtLeast(0.0f);
    t.Field("m_activationDelayMax", &FloatingItem::m_activationDelayMax).AtLeast(0.0f);
    t.Field("m_localSpace", &FloatingItem::m_localSpace);
    t.Check([](const FloatingItem& f) {
        return f.m_activationDelayMin <= f.m_activationDelayMax
                   ? Refusal{}
                   : Refusal{"m_activationDelayMin", "must not be above m_activationDelayMax"};
    });
}

void FloatingItem::Restart() { initPos = m_localSpace ? transform().localPosition() : transform().position(); }

void FloatingItem::Start() {
    Restart();
    timeToActivation = Random::Range(m_activationDelayMin, m_activationDelayMax);
}

void FloatingItem::FixedUpdate() {
    if (timeToActivation > 0.0f) {
        timeToActivation -= Time::deltaTime();
        return;
    }
    const float offset = m_floatingAmplitude * std::sin(m_floatingSpeed * Time::fixedTime());
    if (m_localSpace) transform().SetLocalPosition(initPos + transform().up() * offset);
    else transform().SetPosition(initPos + Vector3::up() * offset);
}

}  // namespace sky
