/*
 * Drives a text through one life: OnEnable refills the timer, Update moves and fades the text, and
 * when time is up its position and opacity are reset before it goes to the pool. SetText and
 * SetColor write to the labels that Awake looked up.
 */
#include "ui/FloatingText.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh3D.h"
#include "framework/PoolSystem.h"

namespace sky {

void FloatingText::Describe(TypeBuilder<FloatingText>& t) {
    t.Base<MonoBehaviour>();
    t.Field("m_lifetime", &FloatingText::m_lifetime).Positive();
    t.Field("m_floatingSpeed", &FloatingText::m_floatingSpeed);
    t.Field("m_curved", &FloatingText::m_curved);
    t.Field("m_flyDirection", &FloatingText::m_flyDirection);
    t.Field("m_curveDirection", &FloatingText::m_curveDirection);
}

void FloatingText::Awake() {
    m_textMesh = Ref<TextMesh3D>(gameObject().GetComponentInChildren<TextMesh3D>(true));
    m_textMeshUI = Ref<Text>(gameObject().GetComponentInChildren<Text>(true));
    // The world position at this moment is what Update restores at the end of each life.
    m_initPos = transform().position();
    DrawSide();
}

void FloatingText::OnEnable() { m_timeToDeath = m_lifetime; }

void FloatingText::Update() {
    if (m_timeToDeath <= 0.0f) return;
    const float dt = Time::deltaTime();
    m_timeToDeath -= dt;
    const float k = m_lifetime > 0.0f ? m_timeToDeath / m_lifetime : 0.0f;
    // k falls from 1 to 0 over the life, so the sideways part is strongest at the start and dies
    // away, which bends the path into a curve.
    const Vector3 step = (m_flyDirection + m_curveDirection * (k * m_side)) * (dt * m_floatingSpeed);
    transform().SetLocalPosition(transform().localPosition() + step);
    // Opaque for the first half of its life, fading out over the second.
    SetAlpha(std::min(1.0f, 2.0f * std::max(k, 0.0f)));
    if (m_timeToDeath > 0.0f) return;
    transform().SetPosition(m_initPos);
    SetAlpha(1.0f);
    PoolSystem::ReturnToPool(this);
}

void FloatingText::SetAlpha(float alpha) {
    if (TextMesh3D* label = m_textMesh.Get()) {
        // The colour is read back first so that only alpha changes and a tint from SetColor
        // survives the fade.
        Color c = label->color();
        c.a = alpha;
        label->SetColor(c);
    } else if (Text* ui = m_textMeshUI.Get()) {
        Color c = ui->color();
        c.a = alpha;
        ui->SetColor(c);
    }
}

void FloatingText::SetText(const std::string& text) {
    if (TextMesh3D* label = m_textMesh.Get()) label->SetText(text);
    if (Text* label = m_textMeshUI.Get()) label->SetText(text);
}

void FloatingText::SetColor(const Color& color) {
    if (TextMesh3D* label = m_textMesh.Get()) label->SetColor(color);
    if (Text* label = m_textMeshUI.Get()) label->SetColor(color);
}

void FloatingText::SetCurved(bool curved) {
    m_curved = curved;
    DrawSide();
}

void FloatingText::DrawSide() {
    // Maps a random value to a sign: 0.3 gives -0.4 and so -1, while 0.7 gives 0.4 and so +1. Zero
    // switches the sideways motion off.
    m_side = m_curved ? (2.0f * Random::value() - 1.0f >= 0.0f ? 1.0f : -1.0f) : 0.0f;
}

}  // namespace sky
