#include "meta/hub/MatchReports.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "frame/services/IPlayTime.h"
#include "match/model/FreeKicksGameModeData.h"

namespace {

using Online::Server::Models::AccuracyData;
using Online::Server::Models::PlayerResult;

// The opponent's id in a report: the bot id for a bot, else the account id; empty before match-making.
std::string OpponentId(const FreeKicksGameModeData& match) {
    const std::shared_ptr<PlayerData>& opponent = match.Opponent();
    if (!opponent) return {};
    return opponent->isBot() ? *opponent->botId : opponent->azureId;
}

std::string LocalId(const FreeKicksGameModeData& match) {
    return match.LocalPlayer() ? match.LocalPlayer()->azureId : std::string();
}

// A save-minigame value (0 to 1) as the report's scaled integer, truncated toward zero; a value that is no
// number counts as 0.
std::int32_t Scaled(float value) {
    const float scaled = value * 10000.0f;
    if (!std::isfinite(scaled)) return 0;
    return static_cast<std::int32_t>(std::clamp(scaled, -2147483520.0f, 2147483520.0f));
}

}  // namespace

void MatchReports::LoadOpponent(FreeKicksGameModeData& match, const FindMatchResponse& response) {
    match.LoadOpponentFromServerResponse(&response);
    // The local player kicks first in every mode; there is no draw.
    match.SetRandomFirstPlayer();
}

std::shared_ptr<MatchReports::MatchData> MatchReports::GetMatchData(const FreeKicksGameModeData& match) {
    auto data = std::make_shared<MatchData>();
    std::vector<PlayerResult> players(2);
    players[0].playerId = LocalId(match);
    players[0].strikeResults = match.GetResults(match.LocalPlayer());
    players[1].playerId = OpponentId(match);
    players[1].strikeResults = match.Opponent() ? match.GetResults(match.Opponent()) : std::vector<bool>{};
    data->playerResults = std::move(players);
    data->gameModeType = match.GameMode();
    data->strikeCount = match.RoundCount();
    data->localPlayerAcuracyData =
        std::make_shared<AccuracyData>(match.GetLocalPlayerAccuracyData(match.LocalPlayer()));
    // A copy: the report on the wire owns its shots, whatever happens to the match model.
    data->shotsHistory = match.ShotClientDataList();
    data->playTimeSeconds = IPlayTime::CurrentGamePlayTime();
    data->matchStatistics = match.GetMatchStatisticsObjectAlloc();
    data->gkSaveMinValue = Scaled(match.gkMinigameResultMinValue);
    data->gkSaveMaxValue = Scaled(match.gkMinigameResultMaxValue);
    return data;
}

std::shared_ptr<MatchReports::LeagueMatchFinishedRequest> MatchReports::GetLeagueRequest(
    const FreeKicksGameModeData& match) {
    auto request = std::make_shared<LeagueMatchFinishedRequest>();
    request->matchId = match.ServerMatchId;
    const MatchResultType result = match.GetMatchResultType();
    request->win = result == MatchResultType::LocalPlayer || result == MatchResultType::Draw;
    request->metadata = GetMatchData(match);
    request->leagueId = match.LeagueId.value_or("");
    return request;
}

std::shared_ptr<MatchReports::ForfeitMatchRequest> MatchReports::GetForfeitRequest(
    const FreeKicksGameModeData& match) {
    std::vector<PlayerResult> players(2);
    players[0].playerId = LocalId(match);
    players[1].playerId = OpponentId(match);
    auto data = std::make_shared<MatchData>();
    data->playerResults = std::move(players);
    data->gameModeType = match.GameMode();
    data->localPlayerAcuracyData = nullptr;
    data->strikeCount = 3;
    auto request = std::make_shared<ForfeitMatchRequest>();
    request->matchId = match.ServerMatchId;
    request->win = false;
    request->metadata = std::move(data);
    request->leagueId = match.LeagueId.value_or("");
    return request;
}
