#pragma once
// The spot where the hero opens the hero upgrades screen: the interact button "Open upgrades" or a
// tap on the spot's figure while the hero is inside.
#include "world/InteractiveSpotTrigger.h"

namespace sky {

class HeroUpgradesTrigger : public InteractiveSpotTrigger {
public:
    static void Describe(TypeBuilder<HeroUpgradesTrigger>& t) { t.Base<InteractiveSpotTrigger>(); }

protected:
    std::string Title() const override { return "Open upgrades"; }
    void OpenScreen() override;
    Ref<TapInteractive3dObject>& TapObject() override { return hagridInteractiveObj; }

    Ref<TapInteractive3dObject> hagridInteractiveObj;
};

}  // namespace sky
