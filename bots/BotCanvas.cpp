/*
 * The owner pushes level, health and icons in through the setters, while Update works alone on
 * opacity. It derives a target from the hero's distance and the camera's direction, eases
 * previousOpacity towards it and writes the result as alpha to the health and level graphics.
 * Start must have found the camera and injected the game controller before any fading happens.
 */
#include "bots/BotCanvas.h"

#include <string>

#include "bots/BotAlertControl.h"
#include "bots/ResistIcon.h"
#include "bots/TelekinesisResistCanvas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "flow/IGameController.h"
#include "framework/SystemsManager.h"
#include "hero/PlayerController.h"

namespace sky {

void BotCanvas::Describe(TypeBuilder<BotCanvas>& t) {
    t.Base<MonoBehaviour>();
    t.Field("hpBar", &BotCanvas::hpBar).NotEmpty();
    t.Field("hpBackground", &BotCanvas::hpBackground);
    t.Field("resistIconPrefab", &BotCanvas::resistIconPrefab);
    t.Field("resistsList", &BotCanvas::resistsList);
    t.Field("alertControl", &BotCanvas::alertControl);
    t.Field("lvlLAbel", &BotCanvas::lvlLAbel);
    t.Field("lvlBackground", &BotCanvas::lvlBackground);
    t.Field("telekinesisResistCanvas", &BotCanvas::telekinesisResistCanvas);
    t.Inject("gameController", &BotCanvas::gameController);
}

void BotCanvas::Start() {
    SystemsManager::InjectSystemsTo(this);
    if (Camera* cam = Camera::main()) cameraTransform = Ref<Transform>(&cam->transform());
}

void BotCanvas::SetActive(bool active) { gameObject().SetActive(active); }

void BotCanvas::AddResistIcon(std::shared_ptr<Sprite> icon) {
    if (!resistIconPrefab) return;
    // An instance of the prefab (a copy of the template would stay switched off).
    GameObject* copy = Instantiate(resistIconPrefab.prefab(), resistsList.Get());
    if (ResistIcon* resist = copy ? copy->GetComponent<ResistIcon>() : nullptr) resist->SetIcon(std::move(icon));
}

void BotCanvas::SetLevel(int level) {
    if (Text* label = lvlLAbel.Get()) label->SetText(std::to_string(level));
}

void BotCanvas::SetHealthValues(float currHealth, float maxHealth) {
    // A full health of 0 or less reads as an empty bar, never as NaN.
    const float fraction = maxHealth > 0 ? currHealth / maxHealth : 0.0f;
    // The healthShown flag is needed because the stored fraction starts at 0: a first health of 0
    // would otherwise look unchanged and never reach the bar.
    if (healthShown && fraction == currentHealthValue) return;
    healthShown = true;
    currentHealthValue = fraction;
    if (Image* bar = hpBar.Get()) bar->SetFillAmount(fraction);
    if (Image* background = hpBackground.Get()) {
        const bool show = fraction < 0.99f;
        if (background->gameObject().activeSelf() != show) background->gameObject().SetActive(show);
    }
}

// Switches the fill's parent, and so the whole bar with it; a fill without a parent is switched by
// itself.
void BotCanvas::SetHPBarVisibility(bool visible) {
    Image* bar = hpBar.Get();
    if (!bar) return;
    Transform* parent = bar->transform().parent();
    (parent ? parent->gameObject() : bar->gameObject()).SetActive(visible);
}

void BotCanvas::Update() {
    const Transform* cam = cameraTransform.Get();
    const IGameController* game = gameController.Get();
    const PlayerController* hero = game ? game->GetPlayerController().Get() : nullptr;
    if (!cam || !hero) return;  // no hero or camera: the canvas keeps its look
    const Vector3 here = transform().position();
    const float s = (here - hero->transform().position()).sqrMagnitude();
    // Distances are compared squared. At 15 m, s is 225 and the target 1 - 225 / 400 = 0.44. At 10
    // m the formula gives 0.75, and just inside it the target jumps to 1; the easing below smooths
    // that step.
    float target = s > DistanceToPlayerOpacityThresholdMax   ? 0.0f
                   : s < DistanceToPlayerOpacityThresholdMin ? 1.0f
                                                             : 1.0f - s / DistanceToPlayerOpacityThresholdMax;
    // A dot above 0.99 means within about 8 degrees of the view's centre, and overrides the
    // distance: a bot 30 m off becomes opaque when looked at.
    if (Vector3::Dot(cam->forward(), (here - cam->position()).normalized()) > CameraDirectionDotTheshold)
        target = 1.0f;
    // At 0.02 s a frame 14 % of the gap is closed. The clamp keeps frames longer than 1/7 s from
    // overshooting the target.
    previousOpacity += (target - previousOpacity) * Mathf::Clamp01(OpacityLerpFactor * Time::deltaTime());
    // writtenAlpha starts at -1, outside the range of opacities, so the first pass always writes.
    if (previousOpacity == writtenAlpha) return;
    writtenAlpha = previousOpacity;
    // Only alpha is replaced, so each graphic keeps its own tint; unset graphics are skipped.
    auto fade = [a = previousOpacity](Graphic* g) {
        if (!g) return;
        Color c = g->color();
        c.a = a;
        g->SetColor(c);
    };
    fade(hpBar.Get());
    fade(lvlLAbel.Get());
    fade(lvlBackground.Get());
    fade(hpBackground.Get());
}

}  // namespace sky
