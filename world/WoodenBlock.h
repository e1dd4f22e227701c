#pragma once
// A wooden block: a destructible telekinetic prop. First cut: the members
// the hero's telekinetic activator and the web call; the destructible-prop
// subsystem completes it in place.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Vector3.h"

namespace sky {

class PlayerController;

class WoodenBlock : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<WoodenBlock>& t) { t.Base<MonoBehaviour>(); }

    // Keeps the hero's transform for its pushes.
    virtual void SetPlayerController(PlayerController*) {}
    // Its telekinetic pull toward the point while more than 1 m from it.
    virtual void Pull(float, const Vector3&, bool) {}
};

}  // namespace sky
