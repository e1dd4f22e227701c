/*
 * Breaks the pane unless the entering collider's layer bit, such as 1 << 3 = 8, is masked.
 */
#include "hero/Glass.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace sky {

void Glass::OnTriggerEnter(Collider& other) {
    if ((ignoreLayerMask.value & (1 << other.gameObject().layer())) != 0) return;
    Explode();
    timeToExplode = 0.0f;
}

}  // namespace sky
