// Frame dispatch and handle costs of the engine core.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/World.h"

namespace sky {
namespace {

// Measures the frame loop and reference lookups. Three benchmarks time World::Step, with 10,000
// behaviours that override Update, with 10,000 that don't, and with an empty world. Read against
// each other they separate the Update calls from the cost of holding the components.
class Ticker : public MonoBehaviour {
public:
    int ticks = 0;
protected:
    void Update() override { ++ticks; }
};

class Idle : public MonoBehaviour {};

void BM_FrameDispatch10kUpdates(benchmark::State& state) {
    World world;
    for (int i = 0; i < 10000; ++i) GameObject::Create("t").AddComponent<Ticker>();
    // Steps once untimed, so first-frame work on the new components stays out of the figures.
    world.Step();
    for (auto _ : state) world.Step();
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameDispatch10kUpdates)->Unit(benchmark::kMicrosecond);

void BM_FrameDispatch10kIdle(benchmark::State& state) {
    World world;
    for (int i = 0; i < 10000; ++i) GameObject::Create("i").AddComponent<Idle>();
    world.Step();
    for (auto _ : state) world.Step();
}
BENCHMARK(BM_FrameDispatch10kIdle)->Unit(benchmark::kMicrosecond);

void BM_EmptyFrame(benchmark::State& state) {
    World world;
    for (auto _ : state) world.Step();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_RefResolve(benchmark::State& state) {
    World world;
    std::vector<Ref<Ticker>> refs;
    for (int i = 0; i < 1024; ++i) refs.emplace_back(&GameObject::Create("t").AddComponent<Ticker>());
    std::size_t i = 0;
    for (auto _ : state) {
        // The mask wraps the index because 1024 is a power of two: 1024 & 1023 is 0.
        Ticker* t = refs[i++ & 1023].Get();
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(BM_RefResolve);

}  // namespace
}  // namespace sky

BENCHMARK_MAIN();
