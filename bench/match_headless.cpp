// Whole seeded free-kick matches played headless back to back, scene load included: how fast game time
// runs, how many matches a second, the memory they take (peak, and after 100 and 1,000 matches), and the
// wall time of one turn's set-up. `--reports` prints each match's report as a JSON line on standard output.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "support/HeadlessMatch.h"

namespace {

bool gPrintReports = false;

// Resident and peak resident memory of this process, in MiB.
double StatusMiB(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(key);
    while (std::getline(status, line)) {
        if (line.compare(0, length, key) == 0) return std::stod(line.substr(length + 1)) / 1024.0;
    }
    return 0.0;
}

struct MatchRun {
    double gameSeconds = 0.0;
    std::size_t shots = 0;
    bool finished = false;
};

MatchRun PlayOne(std::uint32_t seed) {
    test_support::HeadlessMatch game({.seed = seed});
    MatchRun run;
    if (!game.Load()) return run;
    run.finished = game.RunToEnd();
    run.gameSeconds = game.Now();
    run.shots = game.shots.size();
    if (gPrintReports)
        for (const std::string& report : game.links().leagueReports) std::cout << report << "\n";
    return run;
}

void BM_WholeMatches(benchmark::State& state) {
    std::uint32_t seed = 1;
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    std::size_t shots = 0;
    std::int64_t unfinished = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const MatchRun run = PlayOne(seed++);
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        gameSeconds += run.gameSeconds;
        shots += run.shots;
        if (!run.finished) ++unfinished;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["game_s_per_wall_s"] = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
    state.counters["game_s_per_match"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["shots_per_match"] = static_cast<double>(shots) / static_cast<double>(state.iterations());
    state.counters["unfinished"] = static_cast<double>(unfinished);
    state.counters["rss_MiB"] = StatusMiB("VmRSS:");
    state.counters["peak_rss_MiB"] = StatusMiB("VmHWM:");
}
BENCHMARK(BM_WholeMatches)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// Memory stays flat: the resident size after 100 and after 1,000 matches in a row.
BENCHMARK(BM_WholeMatches)
    ->Name("BM_WholeMatches/memory_after")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(100);
BENCHMARK(BM_WholeMatches)
    ->Name("BM_WholeMatches/memory_after")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1000);

// One turn's set-up in a loaded match: the spot, the wall, the keeper's spot, the attacker, the camera, the
// timer's start and the HUD, as a new turn does it.
void BM_ShotSetUp(benchmark::State& state) {
    test_support::HeadlessMatch game({.seed = 5, .playLocalTurns = false});
    if (!game.Load() ||
        !game.RunUntil([] { return test_support::HeadlessMatch::Kick()->kickEventData != nullptr; })) {
        state.SkipWithError("the match did not start");
        return;
    }
    KickControllerFreeKicks* kick = test_support::HeadlessMatch::Kick();
    for (auto _ : state) {
        kick->InitPositionData(game.match->CurrentRound());
        benchmark::DoNotOptimize(kick->kickEventData.get());
    }
}
BENCHMARK(BM_ShotSetUp)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--reports") == 0)
            gPrintReports = true;
        else
            args.push_back(argv[i]);
    }
    // The matches' own log lines would drown the figures.
    engine::Log::SetMinimumStderrLevel(engine::LogLevel::Error);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
