// Progress screens on the shipped main canvas (tests/ui/fixtures/MainCanvasScene.json):
//   BM_TheWayScreenOpen  showing the star track with 20 slots: every slot
//                        made anew, the strip's content sized, the canvas
//                        laid out by force and the scroll started; the
//                        slots of the last showing are destroyed between
//                        iterations, untimed.
//   BM_QuestHudUpdate    one progress report on a five-row quest through
//                        the hub: the row's count text and its done look.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/core/WorldFind.h"
#include "engine/input/InputSystem.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/UISystem.h"
#include "flow/QuestInfo.h"
#include "framework/SystemsManager.h"
#include "tests/support/FakeGameController.h"
#include "tests/support/TestPlayerController.h"
#include "tests/support/UiTestTypes.h"
#include "ui/GameUIController.h"
#include "ui/TheWayScreen.h"

namespace sky {
namespace {

using namespace sky::test;

std::filesystem::path Source(const std::string& relative) {
    return std::filesystem::path(SKYCASTER_SOURCE_DIR) / relative;
}

// The canvas with a hero after a level load.
class ProgressBench {
public:
    ProgressBench() {
        RegisterUiTestTypes();
        PlayerPrefs::OpenInMemory();
        SystemsManager::ResetRegistry();
        AssetDatabase::SetRoot(Source("assets"));
        InputSystem::SetDefaultAxesFile(Source("assets/input/axes.json"));
        world = std::make_unique<World>();
        world->SetFrameDelta(1.0f / 60.0f);
        world->System<UISystem>().SetScreenSizeOverride(1920, 1080);
        const std::string path = "tests/ui/fixtures/MainCanvasScene.json";
        std::ifstream in(Source(path));
        StagedObjects staged;
        std::string error;
        Scene* scene = SceneLoader::BuildSceneDocument(*world, Json::parse(in), path, "LoadingScene", staged, error);
        if (!scene) throw std::runtime_error(error);
        world->SetActiveScene(*scene);
        SceneLoader::Activate(*world, staged);
        hub = world->FindObjectOfType<GameUIController>(true);
        game = world->FindObjectOfType<FakeGameController>(true);
        GameObject& heroObject = GameObject::Create("Hero");
        game->hero = Ref<PlayerController>(&heroObject.AddComponent<TestPlayerController>());
        world->Step();
        hub->OnLoadingFinished();
        world->Step();
    }
    ~ProgressBench() {
        world.reset();
        SystemsManager::ResetRegistry();
        PlayerPrefs::Close();
        AssetDatabase::UnloadAll();
    }

    std::unique_ptr<World> world;
    GameUIController* hub = nullptr;
    FakeGameController* game = nullptr;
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
