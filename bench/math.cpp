// Hot math paths: rotating vectors and building transform matrices.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/SeededRandom.h"

namespace {

using sky::Matrix4x4;
using sky::Quaternion;
using sky::Vector3;

// The seed is fixed, so each benchmark here works on the same 1024 points and a run can be
// compared with the one before.
std::vector<Vector3> Points(int n) {
    sky::SeededRandom r(1);
    std::vector<Vector3> v;
    for (int i = 0; i < n; ++i)
        v.emplace_back(static_cast<float>(r.NextDouble()), static_cast<float>(r.NextDouble()), static_cast<float>(r.NextDouble()));
    return v;
}

void QuaternionRotateVector(benchmark::State& state) {
    const auto pts = Points(1024);
    const Quaternion q = Quaternion::Euler(30, 45, 60);
    for (auto _ : state) {
        Vector3 sum;
        // Adding up the results makes the final value depend on every rotation, and DoNotOptimize
        // then keeps the compiler from dropping the loop.
        for (const Vector3& p : pts) sum += q * p;
        benchmark::DoNotOptimize(sum);
    }
    // One iteration covers all 1024 points, so the reported rate counts single rotations, not
    // passes.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(pts.size()));
}
BENCHMARK(QuaternionRotateVector);

void MatrixTRS(benchmark::State& state) {
    const auto pts = Points(1024);
    const Quaternion q = Quaternion::Euler(30, 45, 60);
    for (auto _ : state) {
        float sum = 0.0f;
        // One element per matrix ties the sum to every TRS call without the cost of reading all
        // sixteen.
        for (const Vector3& p : pts) sum += Matrix4x4::TRS(p, q, Vector3::one()).m[12];
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(pts.size()));
}
BENCHMARK(MatrixTRS);

void EulerRoundTrip(benchmark::State& state) {
    const auto pts = Points(1024);
    for (auto _ : state) {
        Vector3 sum;
        // The scaling spreads the angles: a component of 0.25 becomes 90 degrees.
        for (const Vector3& p : pts) sum += Quaternion::Euler(p * 360.0f).eulerAngles();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(pts.size()));
}
BENCHMARK(EulerRoundTrip);

} // namespace

BENCHMARK_MAIN();
