/*
 * Each service call becomes one log entry, in call order, with sites passed on as the pointers
 * received; no terrain state is kept.
 */
#pragma once
// A terraforming service for tests: records its calls.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"
#include "tests/support/CallLog.h"
#include "world/ITerrainPartsManager.h"

namespace sky::test {

class FakeTerrainPartsManager : public MonoBehaviour, public virtual ITerrainPartsManager {
public:
    static void Describe(TypeBuilder<FakeTerrainPartsManager>& t) { t.Base<MonoBehaviour>(); }

    CallLog log;

    void OnTerrainPartChange(TerrainPartSwap* site) override { log.Add("OnTerrainPartChange", site); }
    void OnPlayerLevelChanged() override { log.Add("OnPlayerLevelChanged"); }
    void OnQuestCompleted() override { log.Add("OnQuestCompleted"); }
    // The drop type is logged after the site, so payments of different resources at one site stay
    // distinguishable.
    void OnResourcePaid(TerrainPartSwap* site, DropType type) override { log.Add("OnResourcePaid", site, type); }
};

}  // namespace sky::test
