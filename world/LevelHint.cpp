/*
 * Shows a hint's button according to where the hero looks. OnTriggerStay tests the gaze on every
 * call but touches the UI only when the outcome differs from isHintActive; OnTriggerExit hides the
 * button and clears that flag. The button's callback runs ShowHint, which opens the popup.
 */
#include "world/LevelHint.h"

#include "engine/core/Callback.h"
#include "engine/ui/UiFieldCodecs.h"
#include "framework/SystemsManager.h"
#include "ui/IGameUIController.h"
#include "world/HeroCollider.h"

namespace sky {

void LevelHint::Describe(TypeBuilder<LevelHint>& t) {
    t.Base<MonoBehaviour>();
    t.Field("hintText", &LevelHint::hintText);
    t.Field("hintImage", &LevelHint::hintImage);
    t.Field("interactIcon", &LevelHint::interactIcon);
    t.Inject("gameUIController", &LevelHint::gameUIController);
}

void LevelHint::Start() { SystemsManager::InjectSystemsTo(this); }

void LevelHint::OnTriggerStay(Collider& other) {
    const PlayerController* hero = HeroOf(other);
    if (!hero) return;
    const Transform& heroTransform = hero->transform();
    const Vector3 toHint = transform().position() - heroTransform.position();
    // A hero standing right at the hint has no usable direction to it; the zero vector makes the
    // dot product 0, which counts as looking away.
    const Vector3 direction = toHint.magnitude() < 0.00001f ? Vector3::zero() : toHint.normalized();
    IGameUIController* ui = gameUIController.Get();
    // Both vectors have unit length, so the dot product is the cosine of the angle between them:
    // 30 degrees off gives about 0.87 and passes, 35 gives about 0.82 and fails. Height
    // differences count too.
    if (Vector3::Dot(heroTransform.forward(), direction) > GazeDot) {
        if (isHintActive) return;
        if (ui)
            ui->ShowInteractButton(Callback<>::Bound(this, 0, [this] { ShowHint(); }), "Read", interactIcon, false);
        isHintActive = true;
    } else if (isHintActive) {
        if (ui) ui->HideInteractButton();
        isHintActive = false;
    }
}

void LevelHint::OnTriggerExit(Collider& other) {
    if (!HeroOf(other)) return;
    if (IGameUIController* ui = gameUIController.Get()) ui->HideInteractButton();
    isHintActive = false;
}

void LevelHint::ShowHint() {
    if (IGameUIController* ui = gameUIController.Get()) ui->ShowHintPopup(hintText, hintImage);
}

}  // namespace sky
