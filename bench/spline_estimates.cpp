#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/spline/Spline.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

// A free kick's flight: 25 m from the spot to the goal plane, rising to 2.6 m and bending 2 m sideways.
std::vector<SplineNode> FreeKickNodes() {
    return {SplineNode({0.0f, 0.115f, 0.0f}, {0.05f, 0.2f, 0.1f}),
            SplineNode({0.9f, 2.1f, 9.0f}, {0.95f, 2.15f, 9.1f}),
            SplineNode({1.8f, 2.6f, 17.0f}, {1.85f, 2.6f, 17.1f}),
            SplineNode({2.0f, 1.9f, 25.0f}, {2.0f, 1.85f, 25.1f})};
}

struct Estimates {
    float handOver = 0.0f;
    float time = 0.0f;
    std::size_t predictions = 0;
};

// The three questions a shot asks of its spline before the ball moves: where it meets a 10 cm marker on the
// goal plane (one sample per centimetre), how long the flight takes to get there, and the sampled points of
// every simulation step until then.
Estimates ThreeEstimates(const Spline& spline, Vector3 destination) {
    Estimates out;
    const float length = spline.Length();
    out.handOver = length;
    Vector3 p;
    for (float a = 0.0f; a < length; a += 0.01f) {
        const Vector3 local = p - destination;
        if (local.x > -0.05f && local.x < 0.05f && local.y > -0.05f && local.y < 0.05f && local.z > -0.05f &&
            local.z < 0.05f)
            break;
        out.handOver = a;
        p = spline.GetLocationAtDistance(a);
    }
    const float power = 25.0f, dt = 0.01f, speedToDistance = 1.0f + 0.5f * length * 0.01f;
    for (float d = 0.0f; d < out.handOver; d += speedToDistance * power * dt) out.time += dt;
    std::vector<CurveSample> samples;
    float d = 0.0f;
    for (float t = 0.0f; t <= out.time; t += dt) {
        if (d + dt < length) {
            samples.push_back(spline.GetSampleAtDistance(d));
            d += speedToDistance * power * dt;
        } else {
            samples.push_back(spline.GetSampleAtDistance(length));
            break;
        }
    }
    out.predictions = samples.size();
    return out;
}

void BM_SplineThreeEstimatesOfAFreeKick(benchmark::State& state) {
    engine::testing::Harness harness;
    Spline* spline = GameObject::Create("ball spline")->AddComponent<Spline>();
    spline->SetNodes(FreeKickNodes());
    const Vector3 destination = spline->nodes().back().position;
    Estimates last;
    for (auto _ : state) {
        last = ThreeEstimates(*spline, destination);
        benchmark::DoNotOptimize(last);
    }
    state.counters["length_m"] = spline->Length();
    state.counters["predictions"] = static_cast<double>(last.predictions);
}
BENCHMARK(BM_SplineThreeEstimatesOfAFreeKick)->Unit(benchmark::kMicrosecond);

void BM_SplineWriteFreeKickNodes(benchmark::State& state) {
    engine::testing::Harness harness;
    Spline* spline = GameObject::Create("ball spline")->AddComponent<Spline>();
    const std::vector<SplineNode> nodes = FreeKickNodes();
    for (auto _ : state) {
        spline->SetNodes(nodes);
        benchmark::DoNotOptimize(spline->Length());
    }
}
BENCHMARK(BM_SplineWriteFreeKickNodes)->Unit(benchmark::kMicrosecond);

void BM_SplineSampleAtDistance(benchmark::State& state) {
    engine::testing::Harness harness;
    Spline* spline = GameObject::Create("ball spline")->AddComponent<Spline>();
    spline->SetNodes(FreeKickNodes());
    float d = 0.0f;
    for (auto _ : state) {
        d = d > spline->Length() ? 0.0f : d + 0.01f;
        benchmark::DoNotOptimize(spline->GetSampleAtDistance(d));
    }
}
BENCHMARK(BM_SplineSampleAtDistance);

}  // namespace
