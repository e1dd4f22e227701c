#pragma once
// A glass pane: the ice block's shatter without the hero's ice list. It
// breaks when a collider outside its ignore mask enters its trigger volume,
// when the hero kicks it or when a barrel hits it; fire does nothing to it
// (it never grew).
#include "engine/physics/LayerMask.h"
#include "hero/IceCube.h"

namespace sky {

class Glass : public IceCube {
public:
    static void Describe(TypeBuilder<Glass>& t) {
        t.Base<IceCube>();
        t.Field("ignoreLayerMask", &Glass::ignoreLayerMask);
    }

    LayerMask ignoreLayerMask;  // colliders on these layers do not break the pane

    void Explode() override { Shatter(false); }

protected:
    // Not registered with the hero.
    void OnEnable() override { ResetPose(); }
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace sky
