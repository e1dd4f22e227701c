#pragma once
// The terraforming service of a level: opens the sites once the hero level
// and the activating quest allow, reports finished sites and stores them.
// A level-scene bean (it registers itself late). Operations in slot order.
#include "flow/DropType.h"
#include "framework/IBean.h"

namespace sky {

class TerrainPartSwap;

class ITerrainPartsManager : public virtual IBean {
public:
    // A site was swapped or restored.
    virtual void OnTerrainPartChange(TerrainPartSwap* terrainPartSwap) = 0;
    // The hero level changed: the sites re-evaluate whether they are open.
    virtual void OnPlayerLevelChanged() = 0;
    // A quest started or completed: the sites re-evaluate whether they are open.
    virtual void OnQuestCompleted() = 0;
    // One unit of `type` was paid toward the site: kept until its swap, so a
    // reload resumes the payment.
    virtual void OnResourcePaid(TerrainPartSwap* terrainPartSwap, DropType type) = 0;
};

}  // namespace sky
