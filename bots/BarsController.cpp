/*
 * Each frame the distance from the bars to the main camera decides both whether the container is
 * active and how large it is drawn. Without a container or camera nothing changes.
 */
#include "bots/BarsController.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace sky {

void BarsController::Describe(TypeBuilder<BarsController>& t) {
    t.Base<MonoBehaviour>();
    t.Field("barsContainer", &BarsController::barsContainer).NotEmpty();
    t.Field("distanceToDisappear", &BarsController::distanceToDisappear).NonNegative();
    t.Field("scaleBars", &BarsController::scaleBars);
}

void BarsController::Start() {
    if (Camera* cam = Camera::main()) mainCamera = Ref<Transform>(&cam->transform());
}

// Takes over the container's real state, so that the first Update compares against what is
// actually shown.
void BarsController::OnEnable() {
    if (GameObject* container = barsContainer.Get()) isBarsVisible = container->activeSelf();
}

void BarsController::Update() {
    GameObject* container = barsContainer.Get();
    const Transform* cam = mainCamera.Get();
    if (!container || !cam) return;
    Transform& bars = container->transform();
    const float d = Vector3::Distance(bars.position(), cam->position());
    const bool visible = d < distanceToDisappear || IsObjectFocused;
    if (visible != isBarsVisible) {
        isBarsVisible = visible;
        container->SetActive(visible);
    }
    if (scaleBars) {
        // Width and height grow with distance: 5 at 5 m, 10 at 10 m.
        const Vector3 scale(d, d, 1.0f);
        if (bars.localScale() != scale) bars.SetLocalScale(scale);
    }
}

}  // namespace sky
