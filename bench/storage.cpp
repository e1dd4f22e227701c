// PlayerPrefs cost of storing and loading a 2 KB record (a JSON save blob).
#include <string>

#include <benchmark/benchmark.h>

#include "bench/BenchStore.h"
#include "engine/storage/PlayerPrefs.h"

namespace {

using sky::bench::BenchStore;

std::string Record2K(int variant) {
    std::string s = "{\"coins\":" + std::to_string(variant) + ",\"quests\":[";
    while (s.size() < 2030) s += "{\"id\":" + std::to_string(s.size()) + ",\"done\":true},";
    // For a one-digit variant the loop stops at 2038 characters: 2014 is still short of 2030, so
    // one more 24-character entry goes in. The resize makes that 2046 and the closing pair 2048,
    // the figure both benchmarks multiply by for their byte rates.
    s.resize(2046);
    s += "]}";
    return s;
}

void BM_PlayerPrefsSetString2K(benchmark::State& state) {
    BenchStore store;
    const std::string records[2] = {Record2K(1), Record2K(2)};
    int i = 0;
    for (auto _ : state) {
        // The xor flips i between 1 and 0, so consecutive writes differ in the coins value and
        // none repeats the one before it.
        sky::PlayerPrefs::SetString("save.progress", records[i ^= 1]);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 2048);
}
BENCHMARK(BM_PlayerPrefsSetString2K)->Unit(benchmark::kMicrosecond);

void BM_PlayerPrefsGetString2K(benchmark::State& state) {
    BenchStore store;
    sky::PlayerPrefs::SetString("save.progress", Record2K(1));
    for (auto _ : state) {
        std::string value = sky::PlayerPrefs::GetString("save.progress");
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 2048);
}
BENCHMARK(BM_PlayerPrefsGetString2K)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
