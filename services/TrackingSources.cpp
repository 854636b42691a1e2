#include "services/TrackingSources.h"

#include "match/FreeKicksGameModeData.h"
#include "match/Initialiser.h"
#include "meta/GameplayManagerHost.h"
#include "meta/TournamentManager.h"

namespace tracking_sources {

std::optional<TrackedMatch> CurrentMatch() {
    const Initialiser* initialiser = Initialiser::instance();
    if (initialiser == nullptr || !initialiser->gameModeData) return std::nullopt;
    const GameModeData& model = *initialiser->gameModeData;
    TrackedMatch match;
    match.mode = model.gameMode;
    match.localPlayerScore = model.localPlayer.goals;
    if (const auto* freeKicks = dynamic_cast<const FreeKicksGameModeData*>(&model)) {
        match.freeKickMatch = true;
        match.leagueId = freeKicks->LeagueId;
        const std::int32_t local = freeKicks->localPlayer.goals;
        const std::int32_t opponent = freeKicks->opponentPlayer.goals;
        if (freeKicks->forfeited)
            match.result = TrackedMatch::Result::Forfeit;
        else if (local > opponent)
            match.result = TrackedMatch::Result::LocalPlayer;
        else if (local < opponent)
            match.result = TrackedMatch::Result::Opponent;
        else
            match.result = TrackedMatch::Result::Draw;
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
    return tracked;
}

}  // namespace tracking_sources
