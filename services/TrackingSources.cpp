/*
 * Copies the running match and the current tournament into plain tracking values, asking the
 * singletons afresh on each call. A missing singleton, match or tournament gives an empty
 * optional; missing details only leave their fields as the tracked types start them.
 */
#include "services/TrackingSources.h"

#include "match/Initialiser.h"
#include "match/model/FreeKicksGameModeData.h"
#include "match/model/MinigameGameModeData.h"
#include "meta/competition/TournamentManager.h"
#include "meta/hub/GameplayManagerHost.h"

namespace tracking_sources {

std::optional<TrackedMatch> CurrentMatch() {
    const Initialiser* initialiser = Initialiser::instance();
    if (initialiser == nullptr || !initialiser->gameModeData) return std::nullopt;
    const GameModeData& model = *initialiser->gameModeData;
    TrackedMatch match;
    match.mode = model.GameMode();
    // The model's runtime type picks the details; a model of neither type reports only its mode.
    if (const auto* freeKicks = dynamic_cast<const FreeKicksGameModeData*>(&model)) {
        match.freeKickMatch = true;
        match.leagueId = freeKicks->LeagueId;
        match.localPlayerScore = freeKicks->LocalPlayerScore();
        // The result crosses over by number, so both sides must number their results alike.
        match.result = static_cast<TrackedMatch::Result>(freeKicks->GetMatchResultType());
    } else if (const auto* minigame = dynamic_cast<const MinigameGameModeData*>(&model)) {
        match.localPlayerScore = minigame->score;
    }
    return match;
}

std::optional<TrackedTournament> CurrentTournament() {
    const GameplayManagerHost* host = GameplayManagerHost::instance();
    const TournamentManager* tournaments = host ? host->TournamentManager() : nullptr;
    const auto* tournament = tournaments ? tournaments->CurrentTournament() : nullptr;
    if (tournament == nullptr) return std::nullopt;
    TrackedTournament tracked;
    tracked.id = tournament->id;
    tracked.name = tournament->name;
    // Round and round info are looked up separately, so either can be absent while the tournament
    // is still reported.
    if (const auto* round = tournaments->CurrentRound()) {
        tracked.roundId = round->id;
        tracked.roundName = round->userFriendlyName;
    }
    if (const auto* roundInfo = tournaments->CurrentRoundInfo()) {
        tracked.matchesCount = roundInfo->matchesCount;
        tracked.maxMatches = roundInfo->maxMatches;
    }
    return tracked;
}

}  // namespace tracking_sources
