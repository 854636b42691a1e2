#pragma once

#include <memory>

#include "online/models/MatchRecords.h"

class FreeKicksGameModeData;

// What the hub reads of a free-kick match model and writes into it: the opponent from the find-match reply,
// and the reports the server gets when the match ends. Every record built here owns its data, so a report
// on the wire never depends on the match model it came from.
class MatchReports {
public:
    using MatchData = Online::Server::Models::MatchData;
    using FindMatchResponse = Online::Server::Models::FindMatchResponse;
    using LeagueMatchFinishedRequest = Online::Server::Models::LeagueMatchFinishedRequest;
    using ForfeitMatchRequest = Online::Server::Models::ForfeitMatchRequest;

    // The opponent of the reply; the local player kicks first.
    static void LoadOpponent(FreeKicksGameModeData& match, const FindMatchResponse& response);
    static std::shared_ptr<MatchData> GetMatchData(const FreeKicksGameModeData& match);
    static std::shared_ptr<LeagueMatchFinishedRequest> GetLeagueRequest(const FreeKicksGameModeData& match);
    // A loss with the two player ids only and 3 strikes, whatever the rounds (the backend counts on it).
    static std::shared_ptr<ForfeitMatchRequest> GetForfeitRequest(const FreeKicksGameModeData& match);
};
