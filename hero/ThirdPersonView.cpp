/*
 * Hands the view from the hero's eye camera to the level's rig in two steps: Awake disables and
 * untags the eye, then Start puts the rig into its follow state.
 */
#include "hero/ThirdPersonView.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/WorldFind.h"
#include "engine/render/Camera.h"
#include "hero/CameraController.h"
#include "hero/PlayerController.h"

namespace sky {

void ThirdPersonView::Describe(TypeBuilder<ThirdPersonView>& t) {
    t.Base<MonoBehaviour>();
    t.Field("cameraRig", &ThirdPersonView::cameraRig).NotEmpty();
}

void ThirdPersonView::Awake() {
    const PlayerController* hero = world().FindObjectOfType<PlayerController>();
    Camera* eye = hero ? hero->cameraController.Get() : nullptr;
    // Without a hero or an eye camera there is nothing to hand over.
    if (!eye) return;
    eye->SetEnabled(false);
    eye->gameObject().SetTag("Untagged");
}

void ThirdPersonView::Start() {
    if (CameraController* rig = cameraRig.Get()) rig->SetFollowPlayerState();
}

}  // namespace sky
