#pragma once
// The telekinesis hold of a world prop: the spring joint that hangs it under
// the spell's drag body, made on the first grab (automatic connected anchor
// off, connected anchor zero), and the stop of a body held still.
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SpringJoint.h"

namespace sky {

struct DragJoint {
    float spring = 0.0f;
    float damper = 0.0f;
    std::optional<float> minDistance;  // unset: the joint's own
    std::optional<float> maxDistance;

    // `joint` made on `owner` when missing; when not yet on `dragBody`, its
    // anchor becomes the drag body's centre of mass, it is connected and
    // takes the spring.
    void Attach(GameObject& owner, Ref<SpringJoint>& joint, Rigidbody& dragBody) const {
        if (!joint) {
            SpringJoint& made = owner.AddComponent<SpringJoint>();
            made.SetAutoConfigureConnectedAnchor(false);
            made.SetConnectedAnchor(Vector3::zero());
            made.SetDamper(damper);
            if (minDistance) made.SetMinDistance(*minDistance);
            if (maxDistance) made.SetMaxDistance(*maxDistance);
            joint = Ref<SpringJoint>(&made);
        }
        SpringJoint& j = *joint;
        if (j.connectedBody() == &dragBody) return;
        j.SetAnchor(dragBody.centerOfMass());
        j.SetConnectedBody(&dragBody);
        j.SetSpring(spring);
    }

    // Velocity and spin zero, the angular drag of a held body.
    static void Stop(Rigidbody& body, float angularDrag) {
        body.SetVelocity(Vector3::zero());
        body.SetAngularVelocity(Vector3::zero());
        body.SetAngularDrag(angularDrag);
    }
};

}  // namespace sky
