#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "online/models/MatchRecords.h"
#include "standin/ApiMessages.h"

namespace standin::routes {

// What a match report's own strikes say, so that the stand-in judges the client's verdicts instead of
// taking them: the league win flag, the opponent it names and a tournament match's scored values. A report
// that disagrees is refused (and logged), so a client whose verdict is wrong fails wherever it reports.
class MatchVerdicts {
public:
    struct Strikes {
        std::int32_t local = 0;  // goals over the whole lists
        std::int32_t opponent = 0;
        std::int32_t localFirstFive = 0;  // goals of the first five kicks, the regulation score
        std::int32_t opponentFirstFive = 0;
        std::int32_t roundsCompleted = 0;  // rounds both sides have kicked in
    };
    // The tournament manager's processed values of a match: goals of the first five kicks each, one more
    // for the winner of a sudden death, and the rounds reached, at most five.
    struct TournamentValues {
        std::int32_t scored = 0;
        std::int32_t conceded = 0;
        std::int32_t shots = 0;
        bool operator==(const TournamentValues&) const = default;
    };

    // The strikes of both players; none when the report does not carry both lists.
    static std::optional<Strikes> Count(const Online::Server::Models::MatchData& report);
    // The win flag of a league report: the local goals are at least the opponent's.
    static bool LeagueWin(const Strikes& strikes) { return strikes.local >= strikes.opponent; }
    static TournamentValues Tournament(const Strikes& strikes);

    // A refusal when the report names an opponent other than `issued` (InvalidOpponent) or, unless it is a
    // forfeit, when its win flag is not what its strikes say (GameLogicError).
    static std::optional<ApiReply> JudgeLeague(const Online::Server::Models::MatchData& report, bool win,
                                               bool forfeit, const std::string& issued);
    // A refusal when a tournament report's values are not those of its strikes (GameLogicError) or it
    // names an opponent other than `issued` (InvalidOpponent); a report without its match data is taken as
    // sent (a forfeit, a match after its round ended).
    static std::optional<ApiReply> JudgeTournament(const Online::Server::Models::MatchData* report,
                                                   const TournamentValues& sent, const std::string& issued);
};

}  // namespace standin::routes
