/*
 * Reveals a room by fading the material colour of its cover to zero alpha in a routine that runs
 * across frames. Unlock is the single entry, called from Start when activateAtStart is set or from
 * outside through the described method.
 */
#include "world/RoomController.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "hero/MaterialExtensions.h"

namespace sky {

void RoomController::Describe(TypeBuilder<RoomController>& t) {
    t.Base<MonoBehaviour>();
    t.Field("terraIncognitaRenderer", &RoomController::terraIncognitaRenderer);
    t.Field("unlockAnimLength", &RoomController::unlockAnimLength).GreaterThan(0.0f);
    t.Field("activateAtStart", &RoomController::activateAtStart);
    t.Method("Unlock", &RoomController::Unlock);  // for timelines and buttons
}

void RoomController::Awake() { animator = Ref<Animator>(GetComponentInChildren<Animator>(true)); }

void RoomController::Start() {
    if (activateAtStart) Unlock();
}

void RoomController::Unlock() {
    gameObject().SetActive(true);
    if (Animator* a = animator.Get()) a->SetEnabled(true);
    if (MeshRenderer* cover = terraIncognitaRenderer.Get()) {
        // The material is switched to fade mode before the routine starts, because an opaque
        // material would not show the falling alpha.
        MaterialExtensions::ToFadeMode(cover->material());
        StartRoutine(FadeCover());
    }
}

Routine RoomController::FadeCover() {
    MeshRenderer* cover = terraIncognitaRenderer.Get();
    if (!cover) co_return;
    const Color start = cover->material().color();
    const Color end(start.r, start.g, start.b, 0.0f);
    float t = 0.0f;
    for (;;) {
        // The cover is looked up again after each wait since it may be gone by then. With a length
        // of 1 s, frames of 0.4 s and a starting alpha of 1, the alphas set are 1, 0.6 and 0.2.
        if (MeshRenderer* r = terraIncognitaRenderer.Get()) r->material().SetColor(Color::Lerp(start, end, Mathf::Clamp01(t / unlockAnimLength)));
        t += Time::deltaTime();
        co_await NextFrame();
        // The loop ends before an alpha of 0 is set, so switching the renderer off is what finally
        // hides the cover.
        if (t >= unlockAnimLength) break;
    }
    if (MeshRenderer* r = terraIncognitaRenderer.Get()) r->SetEnabled(false);
}

}  // namespace sky
