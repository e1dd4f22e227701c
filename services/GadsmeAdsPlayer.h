#pragma once
// Sits on each in-world ad placement of a level. When it starts it asks the
// registry for the ad service, registers with it and switches its own
// object off; it unregisters when disabled (unless hidden) and destroyed.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class IAdsManager;

class GadsmeAdsPlayer : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<GadsmeAdsPlayer>& t);

    // Hides the placement without telling the ad service (no caller in the game).
    void Hide();
    bool hiddenFromAdsManager() const { return hiddenFromAdsManager_; }

protected:
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Ref<IAdsManager> adsManager;
    bool hiddenFromAdsManager_ = false;
};

}  // namespace sky
