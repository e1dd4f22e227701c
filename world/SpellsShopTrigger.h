#pragma once
// The spot where the hero opens the spell shop: the interact button "Open shop" or a
// tap on the spot's figure while the hero is inside.
#include "world/InteractiveSpotTrigger.h"

namespace sky {

class SpellsShopTrigger : public InteractiveSpotTrigger {
public:
    static void Describe(TypeBuilder<SpellsShopTrigger>& t) { t.Base<InteractiveSpotTrigger>(); }

protected:
    std::string Title() const override { return "Open shop"; }
    void OpenScreen() override;
    Ref<TapInteractive3dObject>& TapObject() override { return interactiveObj; }

    Ref<TapInteractive3dObject> interactiveObj;
};

}  // namespace sky
