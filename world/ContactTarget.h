#pragma once
// What a contact touched: the component of type T on the other collider's
// object, else on the object of the body it belongs to.
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace sky {

template <class T>
T* ContactTarget(const Collider* other) {
    if (!other) return nullptr;
    if (T* found = other->gameObject().template GetComponent<T>()) return found;
    const Rigidbody* body = other->attachedRigidbody();
    return body ? body->gameObject().template GetComponent<T>() : nullptr;
}

template <class T>
T* ContactTarget(const Collision& collision) {
    return ContactTarget<T>(collision.collider());
}

}  // namespace sky
