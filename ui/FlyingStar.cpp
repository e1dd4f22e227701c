/*
 * Turns the star while its timer runs down, and leaves it alone afterwards.
 */
#include "ui/FlyingStar.h"

#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/RectTransform.h"

namespace sky {

void FlyingStar::Describe(TypeBuilder<FlyingStar>& t) {
    t.Base<MonoBehaviour>();
    t.Field("rectTransform", &FlyingStar::rectTransform);
}

void FlyingStar::Update() {
    if (rotationTimer <= 0.0f) return;
    rotationTimer -= Time::deltaTime();
    // The angle follows the time left, one full turn per second: 0.25 s left gives 90 degrees.
    transform().SetLocalRotation(Quaternion::Euler(Vector3(0.0f, rotationTimer * 360.0f, 0.0f)));
}

}  // namespace sky
