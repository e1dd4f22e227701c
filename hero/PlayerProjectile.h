#pragma once
// The hero's bolt: the bots' projectile flying from its launch point through
// its target and on past it (no arrival test), which flies through the hero
// and hurts the first hittable it touches once.
#include "bots/BotProjectile.h"

namespace sky {

class PlayerProjectile : public BotProjectile {
public:
    static void Describe(TypeBuilder<PlayerProjectile>& t) { t.Base<BotProjectile>(); }

    static constexpr const char* PlayerTag = "Player";

    void OnTriggerEnter(Collider& other) override;

protected:
    void FixedUpdate() override;
};

}  // namespace sky
