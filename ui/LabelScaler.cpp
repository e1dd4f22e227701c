/*
 * Scales the object's transform over a countdown that RunAnim starts and Update spends. Each
 * frame's scale is computed from the stored rest scale, not from the current one, so pops cannot
 * add up.
 */
#include "ui/LabelScaler.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh3D.h"

namespace sky {

void LabelScaler::Describe(TypeBuilder<LabelScaler>& t) {
    t.Base<MonoBehaviour>();
    t.Field("m_animTime", &LabelScaler::m_animTime).Positive();
    t.Field("m_maxScaleFactor", &LabelScaler::m_maxScaleFactor).Positive();
}

void LabelScaler::OnEnable() {
    // Taken once: a label switched off in mid-pop would otherwise come back with its enlarged
    // scale as the new rest scale.
    if (initScaleTaken_) return;
    m_initScale = transform().localScale();
    initScaleTaken_ = true;
}

void LabelScaler::SetLabelText(const std::string& text) {
    if (auto* label = GetComponent<Text>()) label->SetText(text);
    if (auto* label3d = GetComponent<TextMesh3D>()) label3d->SetText(text);
    RunAnim();
}

void LabelScaler::RunAnim() {
    m_animRunning = true;
    m_timeLeft = m_animTime;
}

void LabelScaler::Update() {
    if (!m_animRunning || m_timeLeft <= 0.0f) return;
    m_timeLeft -= Time::deltaTime();
    const float progress = m_animTime > 0.0f ? 1.0f - m_timeLeft / m_animTime : 1.0f;
    // With a factor of 1.1, half the time gives sin(45°), about 0.707, so a scale of about 1.071.
    // Growth is fast at first and slows towards the end.
    const float s = 1.0f + std::sin(progress * std::numbers::pi_v<float> / 2.0f) * (m_maxScaleFactor - 1.0f);
    transform().SetLocalScale(m_initScale * s);
    if (m_timeLeft <= 0.0f) {
        transform().SetLocalScale(m_initScale);
        m_animRunning = false;
    }
}

}  // namespace sky
