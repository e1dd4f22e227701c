/*
 * Reacts to the mission cube entering the trigger by lighting the platform and wires and setting
 * the flag that IsPressed reports.
 */
#include "flow/OfficeMissionButton.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "flow/OfficeMissionCube.h"

namespace sky {

void OfficeMissionButton::Describe(TypeBuilder<OfficeMissionButton>& t) {
    t.Base<MonoBehaviour>();
    t.Field("wires", &OfficeMissionButton::wires);
    t.Field("activeWireColor", &OfficeMissionButton::activeWireColor);
    t.Field("renderActivatedBoxPlatform", &OfficeMissionButton::renderActivatedBoxPlatform);
}

void OfficeMissionButton::OnTriggerEnter(Collider& other) {
    if (!other.GetComponent<OfficeMissionCube>()) return;
    if (MeshRenderer* platform = renderActivatedBoxPlatform.Get()) platform->SetEnabled(true);
    // Nothing here clears the flag or handles the cube leaving, so the plate stays pressed;
    // another entry just sets the same values again.
    isPressed = true;
    for (const Ref<MeshRenderer>& wire : wires)
        if (MeshRenderer* w = wire.Get()) w->SetSharedMaterial(activeWireColor);
}

}  // namespace sky
