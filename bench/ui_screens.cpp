// Management screens on the shipped main canvas
// (tests/ui/fixtures/MainCanvasPanelScene.json: the canvas with a recording
// hub that keeps a skills panel):
//   BM_AchievementsScreenOpen  showing the achievements screen with 30
//                              chains: every row made anew, the tiers
//                              sorted by fraction, the canvas laid out by
//                              force; the rows of the last showing are
//                              destroyed between iterations, untimed.
//   BM_SpellsInventoryOpen     showing the spell inventory over a hero with
//                              21 rigs: the list made anew in track order,
//                              the mirror of a full panel, the selection's
//                              four stat rows and the panel snapshot, laid
//                              out by force.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/MainCanvasBench.h"
#include "flow/AchievementInfo.h"
#include "tests/support/FakeAchievementManager.h"
#include "tests/support/FakeGameUIController.h"
#include "ui/AchievementsScreen.h"
#include "ui/SpellsInventoryScreen.h"

namespace sky {
namespace {

using namespace sky::test;

// The canvas over the recording hub that keeps a skills panel.
class ScreensBench : public bench::MainCanvasBench {
public:
    ScreensBench() : MainCanvasBench(Vector3(0, 0, 0), "tests/ui/fixtures/MainCanvasPanelScene.json") {
        panel = world->FindObjectOfType<FakeGameUIController>(true);
        achievements = world->FindObjectOfType<FakeAchievementManager>(true);
        hero = static_cast<TestPlayerController*>(game->hero.Get());
        world->Step();
    }
    // Shows a screen and lays the canvas out, then (untimed) hides it and
    // lets the frame end take its rows.
    void ShowOnce(benchmark::State& state, GameObject& screen) {
        screen.SetActive(true);
        world->System<UISystem>().UpdateLayout();
        state.PauseTiming();
        screen.SetActive(false);
        world->Step();
        state.ResumeTiming();
    }

    FakeGameUIController* panel = nullptr;
    FakeAchievementManager* achievements = nullptr;
    TestPlayerController* hero = nullptr;
};

void BM_AchievementsScreenOpen(benchmark::State& state) {
    ScreensBench bench;
    std::vector<std::unique_ptr<AchievementInfo>> tiers;
    for (int i = 0; i < 30; ++i) {
        auto tier = std::make_unique<AchievementInfo>();
        tier->id = "chain_" + std::to_string(i);
        tier->title = "Chain " + std::to_string(i);
        tier->description = "Do the thing " + std::to_string(10 * (i + 1)) + " times.";
        QuestTask task;
        task.neededAmount = 10 * (i + 1);
        tier->tasks.push_back(task);
        tier->rewardsList = {{DropType::SoftCurrency, 50 * (i + 1)}};
        bench.achievements->progress[tier.get()] = (i * 7) % (10 * (i + 1));
        bench.achievements->achievements.emplace_back(tier.get());
        tiers.push_back(std::move(tier));
    }
    GameObject& screen = *bench.hub->achievementsScreen.Get();
    for (auto _ : state) bench.ShowOnce(state, screen);
    state.counters["rows"] = static_cast<double>(screen.GetComponent<AchievementsScreen>()->Slots().size());
}
BENCHMARK(BM_AchievementsScreenOpen)->Unit(benchmark::kMicrosecond);

void BM_SpellsInventoryOpen(benchmark::State& state) {
    ScreensBench bench;
    std::vector<std::unique_ptr<WeaponInfo>> infos;
    const MagicSchool schools[] = {MagicSchool::Fire, MagicSchool::Frost, MagicSchool::Telekinesis,
                                   MagicSchool::Poison, MagicSchool::Electricity, MagicSchool::Earth,
                                   MagicSchool::Stealth, MagicSchool::Blink, MagicSchool::PunchWolverine,
                                   MagicSchool::PunchHulk, MagicSchool::Water, MagicSchool::Batarang,
                                   MagicSchool::TanosFist, MagicSchool::Ironman, MagicSchool::SpiderManWeb,
                                   MagicSchool::DragonsFire, MagicSchool::DragonsIce, MagicSchool::ThorHammer,
                                   MagicSchool::CapAmericaWeapon, MagicSchool::BlackHole,
                                   // a record without a school makes the twenty-first
                                   MagicSchool::None};
    for (MagicSchool school : schools) {
        auto info = std::make_unique<WeaponInfo>();
        info->weaponType = school;
        info->weaponName = std::string(EnumName(school));
        info->channeling = true;
        info->castCostBase = 5;
        info->castCostPerSecond = 2;
        info->shootDistance = 25;
        info->effectDesc = "Burns";
        WeaponController& rig = bench.hero->AddRig(*info);
        bench.hero->AddTrigger(rig, 3, 7, 0.5f);
        bench.hero->ownedSpells.insert(school);
        infos.push_back(std::move(info));
    }
    bench.panel->UseSevenAbilitySlots();
    for (int i = 0; i < 7; ++i) bench.panel->panelSlots[static_cast<InputType>(100 + i)] = schools[i];
    GameObject& screen = bench.hub->spellsInventoryScreen.Get()->gameObject();
    for (auto _ : state) bench.ShowOnce(state, screen);
    const auto* inventory = screen.GetComponent<SpellsInventoryScreen>();
    state.counters["entries"] = static_cast<double>(inventory->Slots().size());
    state.counters["stats"] = static_cast<double>(inventory->StatSlots().size());
}
BENCHMARK(BM_SpellsInventoryOpen)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sky

BENCHMARK_MAIN();
