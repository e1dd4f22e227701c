/*
 * Turns an experience gain into a ring of flying arrows and holds back the bar's refresh until one
 * lands. CreateMovingArrows stores the new level and amounts, then launches arrows that are given
 * a pointer to this object. UpdateMainExp hands the stored values to the hub once and clears them.
 * Init has to come first, as it supplies the hub, hero, sound and canvas.
 */
#include "ui/ProgressBarArrowSpawner.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "framework/ISoundManager.h"
#include "framework/PoolSystem.h"
#include "hero/PlayerController.h"
#include "ui/ExperienceArrowMover.h"
#include "ui/IGameUIController.h"

namespace sky {

void ProgressBarArrowSpawner::Describe(TypeBuilder<ProgressBarArrowSpawner>& t) {
    t.Base<MonoBehaviour>();
    t.Field("arrowPrefab", &ProgressBarArrowSpawner::arrowPrefab);
    t.Field("expbar", &ProgressBarArrowSpawner::expbar);
}

// A null hub leaves the canvas reference empty, which sends CreateMovingArrows down its immediate
// path. Zeroing the stored values drops a refresh that was still waiting.
void ProgressBarArrowSpawner::Init(IGameUIController* hub, PlayerController* hero, ISoundManager* sound) {
    gameUIController = Ref<IGameUIController>(hub);
    playerController = Ref<PlayerController>(hero);
    soundManager = Ref<ISoundManager>(sound);
    mainCanvasRectTransform = hub ? hub->GetMainCanvasRectTransform() : Ref<RectTransform>();
    gameCamera = Ref<Camera>(Camera::main());
    expLevelToUpdate = expCurrExpToUpdate = expneededExpToUpdate = 0;
    needToRefresh = false;
}

int ProgressBarArrowSpawner::ArrowCount(int expToAdd) {
    // Integer division: 99 gives 0 and is raised to 1, 250 gives 2, 5000 gives 50 and is cut to
    // 10. A zero or negative gain still counts as one arrow.
    return std::clamp(expToAdd / ExperiencePerArrow, 1, MaxArrowNumber);
}

Vector2 ProgressBarArrowSpawner::WorldToCanvasPosition(const RectTransform& canvas, const Camera& camera,
                                                       const Vector3& world) {
    const Vector3 viewport = camera.WorldToViewportPoint(world);
    // A viewport point of (0.5, 0.5) on an 800 by 600 canvas gives (400, 300).
    return {viewport.x * canvas.rect().width, viewport.y * canvas.rect().height};
}

Vector2 ProgressBarArrowSpawner::GetUpperLeftCorner(const RectTransform& rect) const {
    Vector3 corners[4];
    rect.GetWorldCorners(corners);
    // An overlay canvas's world units are screen pixels.
    Vector3 scale = Vector3::one();
    if (RectTransform* canvas = mainCanvasRectTransform.Get()) scale = canvas->localScale();
    // Dividing by the canvas scale turns pixels into canvas units: 300 pixels at scale 1.5 give
    // 200. An axis with zero scale is left undivided.
    return {scale.x != 0.0f ? corners[0].x / scale.x : corners[0].x,
            scale.y != 0.0f ? corners[0].y / scale.y : corners[0].y};
}

// A second gain before the first lands overwrites the stored values, so the next arrival shows the
// newer totals.
void ProgressBarArrowSpawner::CreateMovingArrows(int level, int currExp, int neededExp, int expToAdd) {
    expLevelToUpdate = level;
    expCurrExpToUpdate = currExp;
    expneededExpToUpdate = neededExp;
    // Has to be set before the fallback below, because UpdateMainExp does nothing while it is
    // false.
    needToRefresh = true;

    if (!gameCamera) gameCamera = Ref<Camera>(Camera::main());
    PlayerController* hero = playerController.Get();
    RectTransform* canvas = mainCanvasRectTransform.Get();
    RectTransform* bar = expbar.Get();
    if (!hero || !canvas || !arrowPrefab || !bar || !gameCamera) {
        // Nothing can fly: the bar takes the new amount now.
        UpdateMainExp();
        return;
    }

    const int n = ArrowCount(expToAdd);
    const Vector2 start = WorldToCanvasPosition(*canvas, *gameCamera, hero->GetTransform()->position());
    const Vector2 target = GetUpperLeftCorner(*bar);
    const float burst = 0.1f * static_cast<float>(Screen::width());
    for (int i = 0; i < n; ++i) {
        ExperienceArrowMover* arrow = PoolSystem::GetInstance(arrowPrefab);
        // The index still advances when the pool gives no arrow, so the others keep their places
        // on the circle.
        if (!arrow) continue;
        arrow->transform().SetParent(canvas, false);
        if (RectTransform* rect = arrow->RectTrans()) rect->SetAnchoredPosition(start);
        // Even spacing around the start point: with n = 4 the angles are 0, 90, 180 and 270
        // degrees.
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n);
        arrow->Init(start + Vector2(burst * std::cos(angle), burst * std::sin(angle)), target, this);
    }
}

void ProgressBarArrowSpawner::UpdateMainExp() {
    if (!needToRefresh) return;
    if (IGameUIController* hub = gameUIController.Get())
        hub->RefreshExperienceBar(expLevelToUpdate, expCurrExpToUpdate, expneededExpToUpdate, false);
    if (ISoundManager* sound = soundManager.Get()) sound->PlayClip(SoundType::ExperienceGain, AudioSourceType::Effects);
    // Clearing the flag turns the later arrivals of the same burst into no-ops.
    expLevelToUpdate = expCurrExpToUpdate = expneededExpToUpdate = 0;
    needToRefresh = false;
}

}  // namespace sky
