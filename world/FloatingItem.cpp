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

void FloatingItem::Restart() {
    initPos = m_localSpace ? transform().localPosition() : transform().position();
    appliedOffset = 0.0f;
}

// Switched on again (a carried item put down elsewhere), it bobs where it now
// is rather than jumping back to where it rested before.
void FloatingItem::OnEnable() { Restart(); }

void FloatingItem::Start() {
    Restart();
    timeToActivation = Random::Range(m_activationDelayMin, m_activationDelayMax);
}

void FloatingItem::FixedUpdate() {
    if (timeToActivation > 0.0f) {
        timeToActivation -= Time::deltaTime();
        return;
    }
    // The offset from the rest position is applied as its change since the
    // last step, so whatever else moves the item (a restore, a throw) keeps
    // its effect; with nothing else moving it the item sits at
    // rest + offset, as the plain formula gives.
    const float offset = m_floatingAmplitude * std::sin(m_floatingSpeed * Time::fixedTime());
    const float delta = offset - appliedOffset;
    appliedOffset = offset;
    if (m_localSpace) transform().SetLocalPosition(transform().localPosition() + transform().up() * delta);
    else transform().SetPosition(transform().position() + Vector3::up() * delta);
}

}  // namespace sky
