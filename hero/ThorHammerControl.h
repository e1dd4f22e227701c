#pragma once
// The hammer: thrown along the hero's forward, turned as the hero is and
// spun about its own right axis, without effect; it leaves through
// "ToDeactivate".
#include "hero/SuperheroThrownWeapon.h"

namespace sky {

class ThorHammerControl : public SuperheroThrownWeapon {
public:
    static void Describe(TypeBuilder<ThorHammerControl>& t);

    void ToDeactivate() { ReturnToPool(); }

protected:
    void ApplyPose() override;
    void Spin() override;
    const char* ReturnCallName() const override { return "ToDeactivate"; }
};

}  // namespace sky
