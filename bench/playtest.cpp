// The play-test simulation over the shipped content: scripted players of the "new", "average" and "skilled"
// profiles play league matches in every league, the intro match and every tier of every daily-challenge
// minigame, and the outcomes are reported as counters. Seeded: a run gives the same figures every time.
//
//   BM_LeagueMatches/<profile>: miss_rate, frame_rate (post and crossbar), local_goal_rate, bot_goal_rate
//   (the
//     profile's own save taps), bot_goal_rate_best_tap (a tap at the earliest useful moment, the same seeds),
//     bot_goal_rate_late_tap (a tap a second after the circles show), local_win_rate_<league>;
//   BM_IntroMatch/<profile>: intro_finished_rate, intro_game_seconds;
//   BM_Minigames/<profile>: win_rate_<Mode>_<Tier>_<profile>, and for the targets mode the targets that came
//     on the board by kind (targets_spawned_<Kind>); fastest_kmh_Power_<Tier>.
//
// `--matches N` sets the matches per league and profile (default 30), `--minigames N` the games per tier and
// profile (default 20).

#include "support/Playtest.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace {

int gMatches = 30;
int gMinigames = 20;

using namespace playtest;

const char* KindName(TargetType kind) {
    switch (kind) {
        case TargetType::Common:
            return "Common";
        case TargetType::Corner:
            return "Corner";
        case TargetType::Center:
            return "Center";
    }
    return "";
}

void BM_LeagueMatches(benchmark::State& state, const Profile* profile) {
    for (auto _ : state) {
        MatchFigures all;
        MatchFigures bestTap;
        MatchFigures lateTap;
        for (const League& league : Leagues()) {
            MatchPlan plan{.league = league.id, .profile = profile};
            const MatchFigures figures = PlayMatches(plan, gMatches);
            state.counters["local_win_rate_" + league.id] = figures.won.Value();
            all.miss.Add(figures.miss.hits, figures.miss.of);
            all.frame.Add(figures.frame.hits, figures.frame.of);
            all.localGoal.Add(figures.localGoal.hits, figures.localGoal.of);
            all.botGoal.Add(figures.botGoal.hits, figures.botGoal.of);
            all.finished.Add(figures.finished.hits, figures.finished.of);
            plan.saves = MatchPlayer::SaveTiming::Earliest;
            const MatchFigures best = PlayMatches(plan, gMatches);
            bestTap.botGoal.Add(best.botGoal.hits, best.botGoal.of);
            plan.saves = MatchPlayer::SaveTiming::Fixed;
            plan.tapSeconds = 1.0f;
            const MatchFigures late = PlayMatches(plan, gMatches / 3 + 1);
            lateTap.botGoal.Add(late.botGoal.hits, late.botGoal.of);
        }
        state.counters["miss_rate"] = all.miss.Value();
        state.counters["frame_rate"] = all.frame.Value();
        state.counters["local_goal_rate"] = all.localGoal.Value();
        state.counters["bot_goal_rate"] = all.botGoal.Value();
        state.counters["bot_goal_rate_best_tap"] = bestTap.botGoal.Value();
        state.counters["bot_goal_rate_late_tap"] = lateTap.botGoal.Value();
        state.counters["finished_rate"] = all.finished.Value();
    }
}

void BM_IntroMatch(benchmark::State& state, const Profile* profile) {
    for (auto _ : state) {
        const MatchFigures figures =
            PlayMatches(MatchPlan{.intro = true, .profile = profile}, gMatches / 3 + 1);
        state.counters["intro_finished_rate"] = figures.finished.Value();
        state.counters["intro_game_seconds"] =
            figures.finished.of > 0 ? figures.gameSeconds / figures.finished.of : 0.0;
    }
}

void BM_Minigames(benchmark::State& state, const Profile* profile) {
    for (auto _ : state) {
        std::map<TargetType, int> spawned;
        for (Mode mode : kChallengeModes) {
            for (Tier tier : TiersOf(mode)) {
                const MinigameFigures figures =
                    PlayMinigames(MinigamePlan{.mode = mode, .tier = tier, .profile = profile}, gMinigames);
                const std::string name = std::string(ModeName(mode)) + "_" + TierName(tier);
                state.counters["win_rate_" + name + "_" + profile->name] = figures.won.Value();
                if (mode == Mode::Power) state.counters["fastest_kmh_" + name] = figures.fastestKmh;
                for (const auto& [kind, count] : figures.spawned) spawned[kind] += count;
            }
        }
        for (TargetType kind : {TargetType::Common, TargetType::Corner, TargetType::Center})
            state.counters[std::string("targets_spawned_") + KindName(kind)] = spawned[kind];
    }
}

void Register() {
    for (const Profile& profile : Profiles()) {
        benchmark::RegisterBenchmark(("BM_LeagueMatches/" + profile.name).c_str(), BM_LeagueMatches, &profile)
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
        benchmark::RegisterBenchmark(("BM_IntroMatch/" + profile.name).c_str(), BM_IntroMatch, &profile)
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
        benchmark::RegisterBenchmark(("BM_Minigames/" + profile.name).c_str(), BM_Minigames, &profile)
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--matches") == 0 && i + 1 < argc)
            gMatches = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--minigames") == 0 && i + 1 < argc)
            gMinigames = std::max(1, std::atoi(argv[++i]));
        else
            args.push_back(argv[i]);
    }
    // The matches' own log lines would drown the figures.
    engine::Log::SetMinimumStderrLevel(engine::LogLevel::Error);
    Register();
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
