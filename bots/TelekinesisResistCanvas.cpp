#include "bots/TelekinesisResistCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace sky {

void TelekinesisResistCanvas::Describe(TypeBuilder<TelekinesisResistCanvas>& t) {
    t.Base<MonoBehaviour>();
    t.Field("telekinesisResistBar", &TelekinesisResistCanvas::telekinesisResistBar);
}

void TelekinesisResistCanvas::SetActive(bool active) { gameObject().SetActive(active); }

void TelekinesisResistCanvas::SetTelekinesisResistValues(float current, float maximum) {
    // Callers show the bar only while 0 < current < maximum; a maximum of 0
    // or less reads as empty rather than as a division by zero.
    const float fraction = maximum > 0 ? current / maximum : 0.0f;
    if (fraction == currentTelekinesisResistValue) return;
    currentTelekinesisResistValue = fraction;
    if (Image* bar = telekinesisResistBar.Get()) bar->SetFillAmount(fraction);
}

}  // namespace sky
