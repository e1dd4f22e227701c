// Combat costs: one frame of 300 enabled telekinetic objects, each with two
// active debuffs, a resistance being recovered and its bar.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bots/RegisterBotsTypes.h"
#include "bots/TelekinesisResistCanvas.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/core/WorldFind.h"
#include "hero/DebuffInfo.h"
#include "hero/RegisterHeroTypes.h"
#include "hero/SimpleTelekineticObject.h"
#include "world/RegisterWorldTypes.h"

namespace sky {
namespace {

void BM_TelekineticObjectsFrame(benchmark::State& state) {
    TypeRegistry& r = TypeRegistry::Global();
    RegisterCoreTypes(r);
    RegisterHeroTypes(r);
    RegisterBotsTypes(r);
    RegisterWorldTypes(r);
    World world;
    world.SetFrameDelta(1.0f / 60.0f);
    world.CreateScene("Level");
    // Long debuffs, so the measured frames all do the same work.
    DebuffInfo burn, shock;
    burn.debuffSchool = MagicSchool::Fire;
    shock.debuffSchool = MagicSchool::Electricity;
    burn.duration = shock.duration = 1e9f;
    const int count = static_cast<int>(state.range(0));
    SimpleTelekineticObject* first = nullptr;
    for (int i = 0; i < count; ++i) {
        GameObject& go = GameObject::Create("Crate");
        go.transform().SetPosition(Vector3(static_cast<float>(i % 20) * 2, 0.5f, static_cast<float>(i / 20) * 2));
        GameObject& barObject = GameObject::Create("Bar", &go.transform());
        TelekinesisResistCanvas& bar = barObject.AddComponent<TelekinesisResistCanvas>();
        auto& prop = go.AddComponent<SimpleTelekineticObject>();
        prop.entityLevel = 2;
        prop.telekinesisResistance = 10;
        prop.telekinesisTimeRecover = 1e9f;  // recovering for the whole run
        prop.telekinesisResistCanvas = Ref<TelekinesisResistCanvas>(&bar);
        prop.ApplyDebuff(&burn);
        prop.ApplyDebuff(&shock);
        if (!first) first = &prop;
    }
    world.Step();  // starts: full resistance
    for (SimpleTelekineticObject* prop : world.FindObjectsOfType<SimpleTelekineticObject>()) {
        prop->ReduceTelekinesisResistance(15);  // 5 of 20 left: the bar shows
        prop->Release();                        // recovery counting from 0
    }
    world.Step();
    for (auto _ : state) world.Step();
    state.counters["objects"] = static_cast<double>(count);
    // The recovery timer over the frames stepped (1: every frame did the work).
    state.counters["recovered"] = static_cast<double>(first->Resistance().currentTelekinesisTimeRecover) * 60.0 /
                                  static_cast<double>(state.iterations() + 1);
}
BENCHMARK(BM_TelekineticObjectsFrame)->Arg(300)->Unit(benchmark::kMicrosecond);

// The same world without the objects, to read their share of the frame.
void BM_EmptyFrame(benchmark::State& state) {
    World world;
    world.SetFrameDelta(1.0f / 60.0f);
    world.CreateScene("Level");
    world.Step();
    for (auto _ : state) world.Step();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sky

BENCHMARK_MAIN();
