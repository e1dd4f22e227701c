// Progress screens on the shipped main canvas (tests/ui/fixtures/MainCanvasScene.json):
//   BM_TheWayScreenOpen  showing the star track with 20 slots: every slot
//                        made anew, the strip's content sized, the canvas
//                        laid out by force and the scroll started; the
//                        slots of the last showing are destroyed between
//                        iterations, untimed.
//   BM_QuestHudUpdate    one progress report on a five-row quest through
//                        the hub: the row's count text and its done look.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/MainCanvasBench.h"
#include "flow/QuestInfo.h"
#include "ui/GameUIController.h"
#include "ui/TheWayScreen.h"

namespace sky {
namespace {

// The canvas with a hero after a level load.
class ProgressBench : public bench::MainCanvasBench {
public:
    ProgressBench() { world->Step(); }
};

void BM_TheWayScreenOpen(benchmark::State& state) {
    ProgressBench bench;
    TheWayTrack track;
    for (int i = 0; i < 20; ++i)
        track.waySlots.push_back({i % 2 ? DropType::HardCurrency : DropType::SoftCurrency, 10 * (i + 1), 3 * i});
    TheWayScreen& way = *bench.hub->GetTheWayScreen().Get();
    way.wayTrack = Ref<TheWayTrack>(&track);
    bench.game->stars = 20;
    bench.game->GetCollectedWaySlots() = {0, 1, 2};
    for (auto _ : state) {
        way.gameObject().SetActive(true);
        state.PauseTiming();
        way.gameObject().SetActive(false);
        bench.world->Step();  // the slots of this showing go
        state.ResumeTiming();
    }
    state.counters["slots"] = static_cast<double>(way.shownSlots().size());
}
BENCHMARK(BM_TheWayScreenOpen)->Unit(benchmark::kMicrosecond);

void BM_QuestHudUpdate(benchmark::State& state) {
    ProgressBench bench;
    QuestInfo quest;
    quest.questDescription = "Five things to do";
    for (int i = 0; i < 5; ++i) {
        QuestTask task;
        task.questTaskType = QuestTaskType::KillEnemies;
        task.neededAmount = 1000000;
        quest.questTasks.push_back(task);
    }
    quest.CurrentQuestProgress = {0, 0, 0, 0, 0};
    bench.hub->ShowQuestInfo(&quest);
    int i = 0;
    for (auto _ : state) bench.hub->UpdateQuestInfoVisual(i++ % 5, 1);
}
BENCHMARK(BM_QuestHudUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sky

BENCHMARK_MAIN();
