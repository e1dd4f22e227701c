#include "bots/PatrollingBotSpawner.h"

#include "bots/PatrollingBot.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "flow/IGameController.h"
#include "framework/ISoundManager.h"
#include "framework/SystemsManager.h"
#include "services/AnalyticsManager.h"
#include "ui/IGameUIController.h"

namespace sky {

void BotInfo::Describe(TypeBuilder<BotInfo>& t) {
    t.Field("patrollingBot", &BotInfo::patrollingBot);
    t.Field("patrolPoints", &BotInfo::patrolPoints);
}

void PatrollingBotSpawner::Describe(TypeBuilder<PatrollingBotSpawner>& t) {
    t.Base<MonoBehaviour>();
    t.Field("patrolPoints", &PatrollingBotSpawner::patrolPoints);
    t.Inject("gameUIController", &PatrollingBotSpawner::gameUIController);
    t.Inject("gameController", &PatrollingBotSpawner::gameController);
    t.Inject("soundManager", &PatrollingBotSpawner::soundManager);
    t.Inject("analyticsManager", &PatrollingBotSpawner::analyticsManager);
}

void PatrollingBotSpawner::Start() {
    SystemsManager::InjectSystemsTo(this);
    if (IGameUIController* ui = gameUIController.Get()) ui->SetEnemiesCount(static_cast<int>(patrolPoints.size()));
    deadEnemies = 0;
}

std::vector<Ref<Transform>> PatrollingBotSpawner::PatrolPoints(const PatrollingBot* bot) const {
    for (const BotInfo& info : patrolPoints)
        if (info.patrollingBot == bot) return info.patrolPoints;
    return {};
}

NavMeshAgent* PatrollingBotSpawner::GetRandomActiveAgent() const {
    for (const BotInfo& info : patrolPoints) {
        const PatrollingBot* bot = info.patrollingBot.Get();
        if (!bot) continue;
        NavMeshAgent* agent = bot->navAgent.Get();
        if (agent && agent->enabled() && agent->gameObject().activeInHierarchy()) return agent;
    }
    return nullptr;
}

}  // namespace sky
