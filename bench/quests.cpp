// Quest and achievement costs: one kill reported while a kill quest is
// active, with ten achievement chains of three kill tiers each, every store
// on disk included (the quest state, and the achievements record once per
// event).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/BenchStore.h"
#include "bots/PatrollingBot.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "flow/AchievementInfo.h"
#include "flow/AchievementManager.h"
#include "flow/QuestInfo.h"
#include "flow/QuestsManager.h"
#include "flow/RegisterFlowTypes.h"
#include "framework/EventSO.h"
#include "framework/SystemsManager.h"

namespace sky {
namespace {

QuestTask KillTask(int needed) {
    QuestTask t;
    t.questTaskName = "Defeat guards";
    t.questTaskType = QuestTaskType::KillEnemies;
    t.enemyName = "Guard";
    t.neededAmount = needed;
    return t;
}

void BM_KillWithActiveQuestAndTenChains(benchmark::State& state) {
    bench::BenchStore store;
    RegisterFlowTypes(TypeRegistry::Global());
    // Cleared here and again at the end, so that systems registered by one repetition are not
    // found by the next.
    SystemsManager::ResetRegistry();
    // Amounts no run reaches: every kill advances every task.
    QuestInfo quest;
    quest.id = "guards";
    quest.questTasks = {KillTask(1 << 30)};
    // The quest and the tiers are declared outside the inner block, so they outlive the world
    // whose managers refer to them.
    std::vector<std::unique_ptr<AchievementInfo>> tiers;
    {
        World world;
        world.SetFrameDelta(0.1f);
        EventSO levelReady;
        GameObject& achievementsObject = GameObject::Create("Achievements");
        // The object stays inactive until its manager has been filled in, so the component does
        // not become active with an empty list. The quests object below is handled the same way.
        achievementsObject.SetActive(false);
        AchievementManager& achievements = achievementsObject.AddComponent<AchievementManager>();
        for (int chain = 0; chain < 10; ++chain) {
            AchievementInfo* next = nullptr;
            // Built from the last tier back to the first, because each tier needs the address of
            // the one that follows it. Tier 2 gets no successor, and after the loop next points to
            // tier 0, the head of the chain.
            for (int tier = 2; tier >= 0; --tier) {
                tiers.push_back(std::make_unique<AchievementInfo>());
                AchievementInfo& t = *tiers.back();
                t.id = "kills_" + std::to_string(chain) + "_" + std::to_string(tier);
                t.title = t.id;
                // The goals rise by one kill per tier, from 268435456 to 268435458, far beyond
                // what a run reports.
                t.tasks = {KillTask((1 << 28) + tier)};
                t.nextTierAchievement = Ref<AchievementInfo>(next);
                next = &t;
            }
            // Only the ten heads are listed; the other twenty tiers are reached through their
            // links.
            achievements.availableAchievements.emplace_back(next);
        }
        achievementsObject.SetActive(true);
        GameObject& questsObject = GameObject::Create("Quests");
        questsObject.SetActive(false);
        QuestsManager& quests = questsObject.AddComponent<QuestsManager>();
        quests.questsChain = {Ref<QuestInfo>(&quest)};
        quests.levelLoadEvent = Ref<EventSO>(&levelReady);
        questsObject.SetActive(true);
        GameObject::Create("SystemsManager").AddComponent<SystemsManager>();
        world.Step();
        quests.Init();
        // The event is raised by hand in place of a real level load, once the manager has been
        // initialised, and the step after it runs before timing starts.
        levelReady.Invoke();
        world.Step();
        PatrollingBot& bot = GameObject::Create("Guard").AddComponent<PatrollingBot>();
        bot.title = "Guard Captain";

        // The same living bot is reported each time, so creating and destroying enemies is not
        // part of the cost.
        for (auto _ : state) quests.OnEnemyKilled(&bot);

        // A value of 0 would mean that the kills were timed without an active quest.
        state.counters["quest_active"] = quests.IsQuestActive() ? 1 : 0;
        state.counters["record_bytes"] =
            static_cast<double>(PlayerPrefs::GetString(AchievementManager::AchievementsSavesPrefsKey, "").size());
    }
    SystemsManager::ResetRegistry();
}
BENCHMARK(BM_KillWithActiveQuestAndTenChains)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace sky

BENCHMARK_MAIN();
