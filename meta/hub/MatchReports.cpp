#include "meta/hub/MatchReports.h"

#include "match/FreeKicksGameModeData.h"
#include "online/models/BagRecords.h"

// Against the match model's stand-in, which has no opponent loading and no server match id yet.
void MatchReports::LoadOpponent(FreeKicksGameModeData& match, const FindMatchResponse& response) {
    match.opponentPlayer.playerId = response.botModel ? response.botModel->id : response.playerId;
}

std::shared_ptr<MatchReports::MatchData> MatchReports::GetMatchData(const FreeKicksGameModeData& match) {
    auto data = std::make_shared<MatchData>();
    data->gameModeType = match.gameMode;
    data->strikeCount = match.rounds;
    data->playerResults = std::vector<Online::Server::Models::PlayerResult>{
        {match.localPlayer.playerId, std::vector<bool>{}},
        {match.opponentPlayer.playerId, std::vector<bool>{}}};
    data->localPlayerAcuracyData = std::make_shared<Online::Server::Models::AccuracyData>();
    return data;
}

std::shared_ptr<MatchReports::LeagueMatchFinishedRequest> MatchReports::GetLeagueRequest(
    const FreeKicksGameModeData& match) {
    auto request = std::make_shared<LeagueMatchFinishedRequest>();
    request->leagueId = match.LeagueId.value_or("");
    request->metadata = GetMatchData(match);
    return request;
}

std::shared_ptr<MatchReports::ForfeitMatchRequest> MatchReports::GetForfeitRequest(
    const FreeKicksGameModeData& match) {
    auto request = std::make_shared<ForfeitMatchRequest>();
    request->leagueId = match.LeagueId.value_or("");
    request->win = false;
    auto data = std::make_shared<MatchData>();
    data->gameModeType = match.gameMode;
    data->strikeCount = 3;
    data->playerResults = std::vector<Online::Server::Models::PlayerResult>{
        {match.localPlayer.playerId, std::nullopt}, {match.opponentPlayer.playerId, std::nullopt}};
    request->metadata = data;
    return request;
}
