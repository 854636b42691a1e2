/*
 * Builds the list of a tournament's rounds in two steps: first plain Line values that say how each
 * round looks, then one spawned row per line. InitWithEffects takes the lines from the manager's
 * state, InitNoEffects uses the plain ones. Both clear the old rows first, and Build does the
 * spawning for both.
 */
#include "menus/tournaments/TournamentRoundSummaryList.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"

// No round is current or checked; only the last one is marked as the final.
std::vector<TournamentRoundSummaryList::Line> TournamentRoundSummaryList::PlainLines(
    const Tournament& tournament) {
    std::vector<Line> lines;
    for (std::size_t i = 0; i < tournament.rounds.size(); ++i)
        lines.push_back({i, false, i + 1 == tournament.rounds.size(), false});
    return lines;
}

std::vector<TournamentRoundSummaryList::Line> TournamentRoundSummaryList::LinesFor(
    EventState state, const Tournament& tournament) {
    const std::size_t count = tournament.rounds.size();
    // Kept signed, so a negative round would match no line and check none.
    const std::int64_t current = tournament.currentRound;
    std::vector<Line> lines;
    switch (state) {
        case EventState::StateCannotJoin:
        case EventState::StateLevelTooLow:
            return PlainLines(tournament);
        // No line is current here, and the rounds before currentRound are checked: with
        // currentRound 1 of three rounds, round 0 has the checkmark, round 1 is plain and round 2
        // is the final.
        case EventState::StateNotPromoted:
            for (std::size_t i = 0; i < count; ++i) {
                const bool passed = static_cast<std::int64_t>(i) < current;
                lines.push_back({i, false, !passed && i + 1 == count, passed});
            }
            return lines;
        case EventState::StateNoTournament:
        case EventState::Undefined:
            return lines;
        // With currentRound 1 of three rounds, round 0 is checked, round 1 uses the current
        // template and round 2 is the final.
        default:
            for (std::size_t i = 0; i < count; ++i) {
                const bool isCurrent = static_cast<std::int64_t>(i) == current;
                lines.push_back(
                    {i, isCurrent, i + 1 == count, !isCurrent && static_cast<std::int64_t>(i) < current});
            }
            return lines;
    }
}

void TournamentRoundSummaryList::InitWithEffects(const TournamentManager* manager) {
    // Cleared before the checks, so a missing manager or tournament leaves an empty list and not
    // the old rounds.
    Clear();
    const Tournament* tournament = manager ? manager->CurrentTournament() : nullptr;
    if (tournament == nullptr) return;
    Build(*tournament, LinesFor(manager->CurrentState(), *tournament));
}

void TournamentRoundSummaryList::InitNoEffects(const Tournament& tournament) {
    Clear();
    Build(tournament, PlainLines(tournament));
}

void TournamentRoundSummaryList::Clear() {
    // Rows already destroyed elsewhere are skipped, and their references are dropped with the
    // rest.
    for (const engine::Ref<TournamentRoundSummary>& line : rounds)
        if (TournamentRoundSummary* made = line.Get()) engine::Destroy(made->gameObject());
    rounds.clear();
}

void TournamentRoundSummaryList::Build(const Tournament& tournament, const std::vector<Line>& lines) {
    for (const Line& line : lines) {
        const std::string& prefab = line.current ? templateCurrent : templateGeneric;
        // A line without a template, or whose template lacks the component, is left out while the
        // others are still built.
        if (prefab.empty()) continue;
        engine::GameObject* go = engine::Templates::Instantiate(prefab, container.Get());
        TournamentRoundSummary* summary = go ? go->GetComponent<TournamentRoundSummary>() : nullptr;
        if (summary == nullptr) continue;
        // line.round indexes this tournament's rounds, so the lines must have been made from the
        // same tournament.
        summary->Init(tournament.rounds[line.round], line.isFinal, line.checkmark, false);
        rounds.emplace_back(summary);
    }
}
