#pragma once
// A magic switch that keeps taking charge after activation (without an
// upper bound; the next discharge step clamps it back to full), stays in the
// enemies manager's lists, and asks the hub for the Electricity skill hint
// exactly while it is aimed at and not yet activated.
#include "engine/core/TypeBuilder.h"
#include "world/DamageActivator.h"

namespace sky {

class GeneratorDamageActivator : public DamageActivator {
public:
    static void Describe(TypeBuilder<GeneratorDamageActivator>& t) { t.Base<DamageActivator>(); }

    void UnregisterFromEnemiesManager() override {}
    void GetDamage(float damage, MagicSchool magicSchool, bool isPeriodical) override;
    void SetTargeted(bool value) override;
    void Die() override;

protected:
    // A discharge that resets the generator while it is aimed at asks for
    // the hint again.
    void Update() override;

private:
    void ShowHint(bool value);
    bool targeted = false;
    bool hintShown = false;
};

}  // namespace sky
