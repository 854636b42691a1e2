// The manager hub's match-making dispatch and result reports.
#include <utility>

#include "engine/core/Log.h"
#include "match/model/FreeKicksGameModeData.h"
#include "match/model/GameModeData.h"
#include "match/model/MinigameGameModeData.h"
#include "meta/hub/GameplayManagerHost.h"
#include "meta/hub/LeaderboardManager.h"
#include "meta/hub/MatchReports.h"

namespace {

using Online::Server::Models::GameModeType;

std::string ModeName(GameModeType mode) {
    return GameModeData::GameModeName(mode);
}

}  // namespace

// Picks the search by game mode and reports in hasTask whether there is one. An absent hub or a
// model of the wrong type for a free-kick mode is logged and answered with a task holding null
// while hasTask stays true, so that FindMatchWithCallback ends as Failed and still runs its
// callbacks.
engine::Task<std::shared_ptr<GameModeData>> GameplayManagerHost::StartFindTask(
    const std::shared_ptr<GameModeData>& gameModeData, bool& hasTask) {
    hasTask = true;
    if (!gameModeData) throw std::invalid_argument("match-making needs a match model");
    if (!gameplayManager) {
        engine::Log::Error("Match-making without a manager hub (no player profile)");
        return engine::FromResult(std::shared_ptr<GameModeData>());
    }
    // Null when the model is of another type. That matters only in the free-kick modes below, so
    // it is tested there and not here.
    const auto freeKicks = std::dynamic_pointer_cast<FreeKicksGameModeData>(gameModeData);
    switch (gameModeData->GameMode()) {
        case GameModeType::FreeKicks:
        case GameModeType::IntroMatch:
        case GameModeType::Tournament:
            if (!freeKicks) {
                engine::Log::Error("A " + ModeName(gameModeData->GameMode()) +
                                   " match needs a free-kick match model");
                return engine::FromResult(std::shared_ptr<GameModeData>());
            }
            // The three modes share one model type, so the mode alone decides which search runs.
            if (gameModeData->GameMode() == GameModeType::FreeKicks)
                return gameplayManager->FindLeagueMatch(freeKicks);
            if (gameModeData->GameMode() == GameModeType::IntroMatch)
                return gameplayManager->FindIntroMatch(freeKicks);
            return gameplayManager->FindTournamentMatch(freeKicks);
        case GameModeType::Minigame_Targets:
        case GameModeType::Minigame_Power:
        case GameModeType::Minigame_GoalSize:
        case GameModeType::Minigame_JustShooting:
            return gameplayManager->FindMinigameMatch(
                std::dynamic_pointer_cast<MinigameGameModeData>(gameModeData));
        default:
            engine::Log::Error("No match-making for the game mode " + ModeName(gameModeData->GameMode()));
            // With hasTask false the caller ignores the returned task, drops its callbacks and
            // leaves the status at Started.
            hasTask = false;
            return engine::FromResult(std::shared_ptr<GameModeData>());
    }
}

std::shared_ptr<GameplayManagerHost::MatchData> GameplayManagerHost::GetMatchDataFromGameplayMatch(
    const FreeKicksGameModeData& match) {
    return MatchReports::GetMatchData(match);
}

std::shared_ptr<GameplayManagerHost::LeagueMatchFinishedRequest>
GameplayManagerHost::ConvertMatchModelToLeagueRequestObject(const FreeKicksGameModeData& match) {
    return MatchReports::GetLeagueRequest(match);
}

void GameplayManagerHost::OnLeagueGameFinishedAsync(std::shared_ptr<FreeKicksGameModeData> match) {
    ::LeaderboardManager* leaderboard = LeaderboardManager();
    if (!leaderboard || !match) {
        engine::Log::Error("A league result without a hub or a match; it is dropped");
        return;
    }
    // The request is built from the match before the call, so the post is not given the match
    // itself.
    engine::Task<> posting = leaderboard->OnGameFinishedAsync(ConvertMatchModelToLeagueRequestObject(*match));
    (void)posting;
}

void GameplayManagerHost::ForfaitLeagueMatch(std::shared_ptr<FreeKicksGameModeData> match) {
    ::LeaderboardManager* leaderboard = LeaderboardManager();
    if (!leaderboard || !match) {
        engine::Log::Error("A league forfeit without a hub or a match; it is dropped");
        return;
    }
    // Here the match itself is handed over, and the local pointer must not be used afterwards.
    engine::Task<> posting = leaderboard->ForfeitMatch(std::move(match));
    (void)posting;
}

void GameplayManagerHost::OnTournamentGameFinishedAsync(std::shared_ptr<FreeKicksGameModeData> match) {
    if (!gameplayManager || !match) {
        engine::Log::Error("A tournament result without a hub or a match; it is dropped");
        return;
    }
    // Done before the report and whether or not that succeeds; skipped without a leaderboard
    // manager.
    if (::LeaderboardManager* leaderboard = LeaderboardManager()) leaderboard->ResetLastMatchResult();
    // The verdict is there when the call returns. False covers both a hub that has no managers yet
    // and a result other than Success, and either one shows the popup.
    if (!gameplayManager->FinishTournamentMatch(*match, GetMatchDataFromGameplayMatch(*match)))
        ShowCouldNotSendScore();
}

void GameplayManagerHost::ForfeitTournamentMatch() {
    if (!gameplayManager) {
        engine::Log::Error("A tournament forfeit without a hub; it is dropped");
        return;
    }
    // There is no match model here, so the forfeit goes out without match data. An absent hub only
    // writes to the log, while a hub without managers gives false and so shows the popup.
    if (!gameplayManager->ForfeitTournamentMatch(nullptr)) ShowCouldNotSendScore();
}
