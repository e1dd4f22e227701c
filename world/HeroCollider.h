#pragma once
// The hero's collider is one whose own object carries the hero component:
// never the hero's telekinesis volume or its weapon colliders, which live on
// objects below it.
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "hero/PlayerController.h"

namespace sky {

inline PlayerController* HeroOf(const Collider& collider) {
    return collider.gameObject().GetComponent<PlayerController>();
}

}  // namespace sky
