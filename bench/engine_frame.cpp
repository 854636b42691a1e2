// Cost of one frame with many live scripts and many waiting routines.
#include <benchmark/benchmark.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"

namespace {

class Spinner : public engine::Behaviour {
public:
    float angle = 0.0f;

protected:
    void Update() override { angle += 1.0f; }
};

// Each wait spans about 60000 frames at 1/60 s, and the endless loop waits again if a run gets
// that far, so the number of waiting routines holds steady.
engine::Routine WaitLong() {
    for (;;) co_await engine::WaitSeconds{1000.0f};
}

void BM_FrameWithScriptsAndRoutines(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::testing::Harness harness(1.0f / 60.0f);
    Spinner* host = nullptr;
    for (int i = 0; i < count; ++i) {
        auto* s = engine::GameObject::Create("spinner")->AddComponent<Spinner>();
        // The first spinner hosts all the routines, while the scripts are spread over one object
        // each.
        if (!host) host = s;
    }
    for (int i = 0; i < count; ++i) host->StartRoutine(WaitLong());
    // Keeps the first frame after creation out of the measured loop.
    harness.Step();
    for (auto _ : state) harness.Step();
    state.SetItemsProcessed(state.iterations());
    state.counters["scripts"] = count;
    // Read back from the runtime, so it reports routines still alive rather than those requested.
    state.counters["routines"] = static_cast<double>(harness.runtime().routines().ActiveCount());
}
BENCHMARK(BM_FrameWithScriptsAndRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
