/*
 * Spawns stars at a given place and flies them to a common destination. SpawnFlyingStar creates a
 * star under the canvas, starts its spin and adds it to flyingStars; Update then moves each one
 * whose spin is over and destroys it on arrival.
 */
#include "ui/FlyingStarController.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "framework/IPauseManager.h"
#include "framework/SystemsManager.h"

namespace sky {

void FlyingStarController::Describe(TypeBuilder<FlyingStarController>& t) {
    t.Base<MonoBehaviour>();
    t.Field("flyingStarPrefab", &FlyingStarController::flyingStarPrefab).NotEmpty();
    t.Field("finalDestination", &FlyingStarController::finalDestination).NotEmpty();
    t.Field("mainCanvas", &FlyingStarController::mainCanvas).NotEmpty();
    t.Field("effect", &FlyingStarController::effect);
    t.Inject("pauseManager", &FlyingStarController::pauseManager);
}

void FlyingStarController::Start() { SystemsManager::InjectSystemsTo(this); }

void FlyingStarController::SpawnFlyingStar(Transform* start) {
    if (!start || !start->gameObject().activeInHierarchy()) return;
    // A star may be asked for before Start has run, so the systems are injected here on demand.
    if (!pauseManager) SystemsManager::InjectSystemsTo(this);
    const IPauseManager* pause = pauseManager.Get();
    // Without a pause manager, a time scale of practically zero counts as paused. No star is
    // created during a pause.
    if (pause ? pause->IsPaused() : Time::timeScale() <= std::numeric_limits<float>::denorm_min()) return;
    RectTransform* canvas = mainCanvas.Get();
    const FlyingStar* prefab = flyingStarPrefab.Get();
    if (!canvas || !prefab) return;

    if (ParticleSystem* fx = effect.Get()) {
        fx->Stop();
        fx->Play();
    }
    FlyingStar* star = Instantiate(*prefab, canvas);
    if (!star) return;
    star->transform().SetPosition(start->position());
    // Drawn over the whole HUD: a start deeper in the canvas would leave it
    // beneath the popup it flies out of.
    star->transform().SetAsLastSibling();
    star->gameObject().SetActive(true);
    flyingStars.emplace_back(star);
    star->Init();
}

void FlyingStarController::Update() {
    const RectTransform* canvas = mainCanvas.Get();
    const RectTransform* destination = finalDestination.Get();
    // Going backwards lets an entry be erased without skipping another, since only entries already
    // visited shift down.
    for (std::size_t i = flyingStars.size(); i-- > 0;) {
        FlyingStar* star = flyingStars[i].Get();
        // A star destroyed elsewhere just loses its entry; when the canvas or destination is gone,
        // the star is destroyed too, as it has nowhere to fly.
        if (!star || !canvas || !destination) {
            if (star) Destroy(&star->gameObject());
            flyingStars.erase(flyingStars.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (star->IsRotating()) continue;
        // In the canvas's own units, so the speed does not follow the screen size.
        Transform& t = star->transform();
        // The star is a direct child of the canvas, so this point and its local position share one
        // space. It is computed anew each frame, so a destination that moves is followed.
        const Vector3 target = canvas->InverseTransformPoint(destination->position());
        const Vector3 at = Vector3::MoveTowards(t.localPosition(), target, StarSpeed * Time::deltaTime());
        t.SetLocalPosition(at);
        if ((target - at).sqrMagnitude() < ArrivalSqrDistance) {
            Destroy(&star->gameObject());
            flyingStars.erase(flyingStars.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

}  // namespace sky
