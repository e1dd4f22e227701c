#include "ui/FloatingText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh3D.h"

namespace sky {

void FloatingText::Describe(TypeBuilder<FloatingText>& t) {
    t.Base<MonoBehaviour>();
    t.Field("m_lifetime", &FloatingText::m_lifetime);
    t.Field("m_floatingSpeed", &FloatingText::m_floatingSpeed);
    t.Field("m_curved", &FloatingText::m_curved);
    t.Field("m_flyDirection", &FloatingText::m_flyDirection);
    t.Field("m_curveDirection", &FloatingText::m_curveDirection);
}

void FloatingText::Awake() {
    m_textMesh = Ref<TextMesh3D>(gameObject().GetComponentInChildren<TextMesh3D>(true));
    m_textMeshUI = Ref<Text>(gameObject().GetComponentInChildren<Text>(true));
    m_initPos = transform().position();
    DrawSide();
}

void FloatingText::OnEnable() { m_timeToDeath = m_lifetime; }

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
    m_side = m_curved ? (2.0f * Random::value() - 1.0f >= 0.0f ? 1.0f : -1.0f) : 0.0f;
}

}  // namespace sky
