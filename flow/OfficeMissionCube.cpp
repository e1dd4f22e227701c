/*
 * Keeps a held flag in step with the inherited drag and release.
 */
#include "flow/OfficeMissionCube.h"

#include "engine/core/GameObject.h"
#include "engine/physics/SpringJoint.h"

namespace sky {

void OfficeMissionCube::StartDragging(Rigidbody* dragBody) {
    SimpleTelekineticObject::StartDragging(dragBody);
    // Read after the base call, since a drag request alone doesn't prove that a body was joined.
    const SpringJoint* j = joint.Get();
    isDragged = j && j->connectedBody() != nullptr;
}

void OfficeMissionCube::Release() {
    SimpleTelekineticObject::Release();
    isDragged = false;
}

std::string OfficeMissionCube::GetEntityName() const { return gameObject().name(); }

}  // namespace sky
