/*
 * Writes hero values into widgets and runs one countdown for the no-mana message. The setters
 * store no health or mana: they clean the number and pass it on, and a widget whose Ref is empty
 * is skipped. SetMana starts the countdown through ShowNoPowerMessage, and Update ends it.
 */
#include "ui/HealthPanel.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/PoolSystem.h"
#include "ui/FloatingText.h"
#include "ui/LabelScaler.h"

namespace sky {
namespace {
// NaN fails isfinite just as the infinities do, so neither can reach a fill amount or the label.
float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }
}  // namespace

void HealthPanel::Describe(TypeBuilder<HealthPanel>& t) {
    t.Base<MonoBehaviour>();
    t.Field("healthBar", &HealthPanel::healthBar);
    t.Field("manaBar", &HealthPanel::manaBar);
    t.Field("hpLabel", &HealthPanel::hpLabel);
    t.Field("noManaMessage", &HealthPanel::noManaMessage);
    t.Field("combatTextPrefab", &HealthPanel::combatTextPrefab);
    t.Field("combatTextAnchor", &HealthPanel::combatTextAnchor);
}

void HealthPanel::ShowCombatText(const std::string& text, const Color& color) {
    const Transform* anchor = combatTextAnchor.Get();
    const Vector3 at = anchor ? anchor->position() : transform().position();
    FloatingText* label = PoolSystem::GetInstanceAtPosition(combatTextPrefab, at, &transform());
    if (!label) return;
    label->SetText(text);
    label->SetColor(color);
    // The pop is started on each call, so a label that already ran one plays it again from the
    // beginning.
    if (LabelScaler* pop = label->GetComponent<LabelScaler>()) pop->RunAnim();
}

void HealthPanel::SetHealth(float currHealth, float maxHealth) {
    const float current = Finite(currHealth);
    const float maximum = Finite(maxHealth);
    // Testing the maximum first avoids a division by zero: 30 of 120 fills 0.25, 30 of 0 fills 0.
    // The ratio is not clamped here, so 150 of 100 passes 1.5 on.
    if (Image* bar = healthBar.Get()) bar->SetFillAmount(maximum > 0.0f ? current / maximum : 0.0f);
    // Rounding up keeps 0.2 health from reading as 0. For -0.3, ceil gives negative zero, and
    // adding 0.0f turns it into plain zero, so the label never shows "-0".
    if (Text* label = hpLabel.Get()) label->SetText(fmt::format("{:.0f}", std::ceil(current) + 0.0f));
}

void HealthPanel::SetMana(float manaPercent) {
    const float mana = Finite(manaPercent);
    // denorm_min is the smallest positive float, so zero, negative and non-finite input all raise
    // the message, and each such call restarts its time.
    if (mana <= std::numeric_limits<float>::denorm_min()) ShowNoPowerMessage();
    if (Image* bar = manaBar.Get()) bar->SetFillAmount(mana);
}

void HealthPanel::ShowNoPowerMessage() {
    noManaMessageShowTime = NoManaMessageTime;
    if (Text* message = noManaMessage.Get()) message->gameObject().SetActive(true);
}

void HealthPanel::Update() {
    // Zero or less means idle, so the hiding below happens once per message. From 0.5 with frames
    // of 0.2 s the time goes 0.3, 0.1, -0.1, and the third frame hides it.
    if (noManaMessageShowTime <= 0.0f) return;
    noManaMessageShowTime -= Time::deltaTime();
    if (noManaMessageShowTime > 0.0f) return;
    if (Text* message = noManaMessage.Get()) message->gameObject().SetActive(false);
}

}  // namespace sky
