/*
 * Finds the body or transform behind a hit through its stored collider handle, looked up on each
 * call; both are null once the handle yields nothing.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace sky {

Rigidbody* RaycastHit::rigidbody() const {
    Collider* c = collider_.Get();
    return c ? c->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
    if (Rigidbody* rb = rigidbody()) return &rb->transform();
    Collider* c = collider_.Get();
    return c ? &c->transform() : nullptr;
}

}  // namespace sky
