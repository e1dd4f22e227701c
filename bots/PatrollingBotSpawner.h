#pragma once
// The level component that lists the level's bots with their patrol
// points. It creates nothing: the bots are placed in the level and read
// their points from it.
#include <vector>

#include "bots/BotInfo.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class AnalyticsManager;
class IGameController;
class IGameUIController;
class ISoundManager;
class NavMeshAgent;
class PatrollingBot;

class PatrollingBotSpawner : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<PatrollingBotSpawner>& t);

    std::vector<BotInfo> patrolPoints;  // authored

    // The points of the first entry of the bot; a new empty list without one.
    virtual std::vector<Ref<Transform>> PatrolPoints(const PatrollingBot* bot) const;
    // The agent of the first listed bot whose agent is active and enabled.
    virtual NavMeshAgent* GetRandomActiveAgent() const;
    int DeadEnemies() const { return deadEnemies; }

protected:
    // Services filled; the HUD enemy count set to the number of entries;
    // list errors logged.
    void Start() override;
    // An entry naming no bot, a bot listed twice, a repeated point (the same
    // transform or spot) or fewer than two distinct points is an error that
    // names the spawner, the entry and the bot; the bot still patrols its
    // distinct points.
    void ReportListErrors() const;

    Ref<IGameUIController> gameUIController;
    Ref<IGameController> gameController;
    Ref<ISoundManager> soundManager;
    Ref<AnalyticsManager> analyticsManager;
    int deadEnemies = 0;
};

}  // namespace sky
