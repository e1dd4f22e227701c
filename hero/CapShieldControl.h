#pragma once
// The shield: thrown along the hero's forward and laid flat (Euler 90, 0, 0),
// without spin or effect; it leaves through "ToDeactivate".
#include "hero/SuperheroThrownWeapon.h"

namespace sky {

class CapShieldControl : public SuperheroThrownWeapon {
public:
    static void Describe(TypeBuilder<CapShieldControl>& t);

    void ToDeactivate() { ReturnToPool(); }

protected:
    void ApplyPose() override;
    const char* ReturnCallName() const override { return "ToDeactivate"; }
};

}  // namespace sky
