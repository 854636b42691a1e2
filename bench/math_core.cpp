/*
 * Times matrix inversion, an Euler to quaternion round trip, quaternion interpolation and two
 * kinds of random draw, one call per iteration. The matrix, angle and interpolation inputs change
 * on each pass, so the work cannot be moved out of the loop, and DoNotOptimize keeps the unused
 * results alive.
 */
#include <benchmark/benchmark.h>

#include "engine/math/Math.h"

using namespace engine;

namespace {

void BM_Matrix4x4Inverse(benchmark::State& state) {
    Matrix4x4 m = Matrix4x4::TRS(Vector3(1, 2, 3), Quaternion::Euler(10, 20, 30), Vector3(1, 2, 0.5f));
    for (auto _ : state) {
        m.m03 += 1e-6f;
        benchmark::DoNotOptimize(m.inverse());
    }
}
BENCHMARK(BM_Matrix4x4Inverse);

void BM_QuaternionEulerRoundTrip(benchmark::State& state) {
    Vector3 angles(10, 20, 30);
    for (auto _ : state) {
        angles.y += 0.1f;
        benchmark::DoNotOptimize(Quaternion::Euler(angles).eulerAngles());
    }
}
BENCHMARK(BM_QuaternionEulerRoundTrip);

void BM_QuaternionSlerp(benchmark::State& state) {
    Quaternion a = Quaternion::Euler(10, 20, 30), b = Quaternion::Euler(-40, 170, 5);
    float t = 0.0f;
    for (auto _ : state) {
        // The test comes before the addition, so t climbs in steps of 0.001, may pass 1 slightly,
        // and restarts at 0.
        t = t > 1.0f ? 0.0f : t + 0.001f;
        benchmark::DoNotOptimize(Quaternion::Slerp(a, b, t));
    }
}
BENCHMARK(BM_QuaternionSlerp);

void BM_RandomRangeFloat(benchmark::State& state) {
    RandomSource source(1);
    for (auto _ : state) benchmark::DoNotOptimize(source.Range(-1.0f, 1.0f));
}
BENCHMARK(BM_RandomRangeFloat);

void BM_RandomInsideUnitSphere(benchmark::State& state) {
    RandomSource source(1);
    for (auto _ : state) benchmark::DoNotOptimize(source.insideUnitSphere());
}
BENCHMARK(BM_RandomInsideUnitSphere);

}  // namespace
