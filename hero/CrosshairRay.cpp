#include "hero/CrosshairRay.h"

#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "ui/IGameUIController.h"

namespace sky {

Ray CrosshairRay(const Camera& camera, const IGameUIController* ui) {
    // Under a screen-space canvas a widget's world position is its screen point.
    Vector3 screenPoint(static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f, 0.0f);
    if (ui)
        if (const Transform* aim = ui->GetAimTransform().Get()) screenPoint = Vector3(aim->position().x, aim->position().y, 0.0f);
    return camera.ScreenPointToRay(screenPoint);
}

}  // namespace sky
