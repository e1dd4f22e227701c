#pragma once
// The spinning blade: thrown toward the point under the crosshair within
// 25 m (else along the hero's forward), spun about its own up axis, it plays
// its hit effect where it sticks and leaves through "DisableBatarang".
#include "hero/SuperheroThrownWeapon.h"

namespace sky {

class BatarangControl : public SuperheroThrownWeapon {
public:
    static void Describe(TypeBuilder<BatarangControl>& t);

    static constexpr float RangeRay = 25.0f;

    void Launch(Camera* camera, IGameUIController* ui) override;
    void DisableBatarang() { ReturnToPool(); }

protected:
    Vector3 LaunchDirection(Camera* camera, IGameUIController* ui) const override;
    void Spin() override;
    void OnStuck() override;
    const char* ReturnCallName() const override { return "DisableBatarang"; }

    Ref<Camera> gameCamera;
    Ref<IGameUIController> uiController;
};

}  // namespace sky
