#pragma once
// A street light: kinematic while intact; broken, it falls with a small
// upward kick toward the first bot within maxAutoAimDistance (dead ones
// count). Intact or broken, what it strikes takes `damage` (a live bot or a
// prop) and its debuffs. Lives activeLiveDuration seconds after breaking,
// then back to the pool.
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "world/BaseDestructibleProps.h"

namespace sky {

class Collision;
class Rigidbody;

class StreetlightProps : public BaseDestructibleProps {
public:
    static void Describe(TypeBuilder<StreetlightProps>& t);

    static constexpr float UpwardImpulse = 1.0f;
    static constexpr float FallImpulse = 5.0f;  // toward the chosen bot

    float maxAutoAimDistance = 3.0f;  // m, strictly closer
    float activeLiveDuration = 3.0f;  // s after breaking
    Ref<Rigidbody> rb;
    float damage = 100.0f;

    void ResetProps(PropsRespawner* respawner, const PresetDestructibleProps& preset) override;
    void TryHitBot(const std::vector<Ref<PatrollingBot>>& bots) override;
    float Timer() const { return timer; }

protected:
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;

    float timer = 0.0f;
};

}  // namespace sky
