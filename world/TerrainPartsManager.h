#pragma once
// The terraforming service of a level (a late bean: it registers itself when
// it starts). It restores the stored sites and the units paid toward
// unfinished ones, opens the sites once the hero level reaches neededLevel
// and the activating quest is completed, reports each finished site to the
// quests as cleared terrain and stores it under "TerrainPartsSaveKey";
// units paid toward an unfinished site are kept under "TerrainPartsPaidKey"
// until its swap. A stored `false` entry leaves its site unswapped and
// payable. Unreadable stored text keeps the readable entries, logs an error
// naming the key and is copied to "<key>.bak" first. A wiped progress drops
// what the manager holds.
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "world/ITerrainPartsManager.h"
#include "world/IndexedTerrainPart.h"
#include "world/TerrainPartsState.h"

namespace sky {

class EventSO;
class IGameController;
class IQuestsManager;

class TerrainPartsManager : public MonoBehaviour, public virtual ITerrainPartsManager {
public:
    static void Describe(TypeBuilder<TerrainPartsManager>& t);

    static constexpr const char* TerrainPartsSaveKey = "TerrainPartsSaveKey";
    static constexpr const char* TerrainPartsPaidKey = "TerrainPartsPaidKey";

    std::vector<IndexedTerrainPart> terrainParts;
    int neededLevel = 1;
    std::string activatingByQuest;
    Ref<EventSO> progressWipedEvent;

    void OnTerrainPartChange(TerrainPartSwap* terrainPartSwap) override;
    void OnPlayerLevelChanged() override;
    void OnQuestCompleted() override;
    void OnResourcePaid(TerrainPartSwap* terrainPartSwap, DropType type) override;

    const TerrainPartsState& States() const { return terrainPartStates; }
    const TerrainPartsPaidState& Paid() const { return paidStates; }

protected:
    void Start() override;
    void OnDestroy() override;

    void Load();
    void ReadStates();
    void ReadPaid();
    void RefreshOpenSites();
    void RecordSwapped(int index);
    bool DropPaid(int index);
    void SaveStates() const;
    void SavePaid() const;
    void OnProgressWiped();

    Ref<IQuestsManager> questsManager;
    Ref<IGameController> gameController;
    TerrainPartsState terrainPartStates;
    TerrainPartsPaidState paidStates;
};

}  // namespace sky
