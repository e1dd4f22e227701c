/*
 * Looks up a bot's patrol points and a usable navigation agent in one authored list, which it
 * reads but does not change. At start it fills its services, gives the HUD its enemy count and
 * logs mistakes in the list. Those checks only report: lookups work on the list as authored,
 * whatever was logged.
 */
#include "bots/PatrollingBotSpawner.h"

#include <algorithm>

#include "bots/PatrollingBot.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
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
    // Must come first: the HUD reference read next is an injected one. The count is of entries, so
    // one naming no bot or repeating a bot still adds to it.
    SystemsManager::InjectSystemsTo(this);
    if (IGameUIController* ui = gameUIController.Get()) ui->SetEnemiesCount(static_cast<int>(patrolPoints.size()));
    deadEnemies = 0;
    ReportListErrors();
}

void PatrollingBotSpawner::ReportListErrors() const {
    const std::string& spawner = gameObject().name();
    for (std::size_t i = 0; i < patrolPoints.size(); ++i) {
        const BotInfo& info = patrolPoints[i];
        const PatrollingBot* bot = info.patrollingBot.Get();
        if (!bot) {
            Log::Error("{}: patrol entry {} names no bot", spawner, i);
            continue;
        }
        const std::string& name = bot->gameObject().name();
        // A repeat matters because PatrolPoints stops at the first match, so points in a later
        // entry of the same bot are not returned.
        for (std::size_t j = 0; j < i; ++j)
            if (patrolPoints[j].patrollingBot == bot)
                Log::Error("{}: patrol entry {} lists the bot {} again (first in entry {})", spawner, i, name, j);
        std::vector<Vector3> spots;
        bool repeated = false;
        for (const Ref<Transform>& point : info.patrolPoints) {
            const Transform* t = point.Get();
            // Empty references are skipped without a message and only lower the distinct count.
            if (!t) continue;
            if (std::find(spots.begin(), spots.end(), t->position()) != spots.end())
                repeated = true;
            else
                spots.push_back(t->position());
        }
        if (repeated) Log::Error("{}: patrol entry {} of the bot {} repeats a point", spawner, i, name);
        // Points at A, B, A leave two spots, so only the repeat is logged; A, A leaves one and
        // logs both errors.
        if (spots.size() < 2)
            Log::Error("{}: patrol entry {} of the bot {} has {} distinct points, fewer than two", spawner, i, name,
                       spots.size());
    }
}

std::vector<Ref<Transform>> PatrollingBotSpawner::PatrolPoints(const PatrollingBot* bot) const {
    for (const BotInfo& info : patrolPoints)
        if (info.patrollingBot == bot) return info.patrolPoints;
    return {};
}

// Goes in list order, so the result changes only when the list or the agents' state does; null if
// none qualifies.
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
