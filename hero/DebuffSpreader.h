#pragma once
// Passes burning and electric debuffs from the object it sits on (which
// carries a hittable and a trigger volume) to the hittables in its volume:
// one collider a second, in the order the engine reports them. The hero is
// skipped without using the turn; a collider without a hittable uses it.
// The electric copy also deals 10 damage as a single hit.
#include <array>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "hero/MagicSchool.h"

namespace sky {

class IHittable;

class DebuffSpreader : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<DebuffSpreader>& t) { t.Base<MonoBehaviour>(); }

    static constexpr float SpreadPeriod = 1.0f;
    static constexpr float ElectricityDamage = 10.0f;
    static constexpr std::array<MagicSchool, 2> spreadableDebuffs = {MagicSchool::Fire, MagicSchool::Electricity};

    float TimeToSpread() const { return timeToSpread; }

protected:
    // The own hittable, on the same object.
    void Awake() override;
    void Update() override;
    void OnTriggerStay(Collider& other) override;

    Ref<IHittable> hittable;
    float timeToSpread = 0.0f;
};

}  // namespace sky
