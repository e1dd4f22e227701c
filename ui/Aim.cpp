/*
 * Tints the aim image from a remembered on/off state: Awake paints the ordinary colour, and
 * SetVisual repaints only when the state flips.
 */
#include "ui/Aim.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathCodecs.h"

namespace sky {

void Aim::Describe(TypeBuilder<Aim>& t) {
    t.Base<MonoBehaviour>();
    t.Field("aimImage", &Aim::aimImage);
    t.Field("rectTransform", &Aim::rectTransform);
    t.Field("ordinaryAim", &Aim::ordinaryAim);
    t.Field("activeAim", &Aim::activeAim);
}

void Aim::Awake() {
    if (!rectTransform) rectTransform = Ref<RectTransform>(GetComponent<RectTransform>());
    if (Image* image = aimImage.Get()) image->SetColor(ordinaryAim);
}

void Aim::SetVisual(bool on) {
    if (on == activeStateOn) return;
    activeStateOn = on;
    // The state is stored before this, so without an image the flip still counts for
    // IsActiveStateOn.
    if (Image* image = aimImage.Get()) image->SetColor(on ? activeAim : ordinaryAim);
}

}  // namespace sky
