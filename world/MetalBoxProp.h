#pragma once
// A metal box of the street: kinematic while intact; broken, it falls and is
// flung at the nearest live bot within maxAutoAimDistance, else away from
// the projectile or the box that set it off (with a spin). Intact or broken
// it hits what it strikes for 100: a live bot, or a prop (another box as its
// activator, so boxes set each other off), passing its debuffs on to props.
// Lives activeLiveDuration seconds after breaking, then back to the pool.
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "world/BaseDestructibleProps.h"

namespace sky {

class Collision;
class Rigidbody;

class MetalBoxProp : public BaseDestructibleProps {
public:
    static void Describe(TypeBuilder<MetalBoxProp>& t);

    static constexpr float BoxTrowForce = 20.0f;
    static constexpr float ContactDamage = 100.0f;
    static constexpr float SpinImpulse = 5.0f;  // torque impulse of a box set off by another

    Ref<Rigidbody> rb;
    float maxAutoAimDistance = 3.0f;  // m, strictly closer
    float activeLiveDuration = 3.0f;  // s after breaking

    void ResetProps(PropsRespawner* respawner, const PresetDestructibleProps& preset) override;
    // Intact: as the base. Broken: flung away from the projectile.
    void GetDamage(float amount, Projectile* projectile) override;
    // Set off by another box: remembered, then the damage as school None.
    void GetDamage(int damage, MetalBoxProp* activatingMetalBox);
    using BaseDestructibleProps::GetDamage;
    void TryHitBot(const std::vector<Ref<PatrollingBot>>& bots) override;

    float Timer() const { return timer; }
    bool ActivatedByMetalBox() const { return activatedByMetalBox; }

protected:
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;

    float timer = 0.0f;
    bool activatedByMetalBox = false;
    Ref<MetalBoxProp> activatingMetalBox;
};

}  // namespace sky
