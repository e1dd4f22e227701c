/*
 * Finds the object on the other side of a collision, preferring its body's object to its
 * collider's, with null when neither reference resolves.
 */
#include "engine/physics/Collision.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace sky {

GameObject* Collision::gameObject() const {
    if (Rigidbody* rb = rigidbody_.Get()) return &rb->gameObject();
    Collider* c = collider_.Get();
    return c ? &c->gameObject() : nullptr;
}

Transform* Collision::transform() const {
    GameObject* go = gameObject();
    return go ? &go->transform() : nullptr;
}

}  // namespace sky
