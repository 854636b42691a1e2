/*
 * Checks a match report against the strikes it carries. Count reduces the two strike lists to
 * totals, Tournament derives the tournament score from those totals, and the two Judge methods
 * compare the results with what the client sent. Both check the opponent first, and an empty
 * optional means the report is accepted. Nothing is stored between calls, so the caller supplies
 * the issued opponent each time.
 */
#include "standin/routes/MatchVerdicts.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "standin/routes/RouteSupport.h"

namespace standin::routes {
namespace {

using namespace Online::Server::Models;

constexpr std::size_t kRegulationKicks = 5;
constexpr std::int32_t kMostShots = 5;

// Counts the goals among the first `first` kicks; the limit is cut to the list's length, so a
// match that ended after 4 kicks can be asked for its first 5.
std::int32_t Goals(const std::vector<bool>& strikes, std::size_t first) {
    return static_cast<std::int32_t>(
        std::count(strikes.begin(),
                   strikes.begin() + static_cast<std::ptrdiff_t>(std::min(first, strikes.size())), true));
}

ApiReply Refused(CustomResultCode code, const std::string& message) {
    engine::Log::Warning("Stand-in: refused an inconsistent match report: " + message);
    return Refuse(code, message);
}

// The opponent's entry names the one that was issued.
std::optional<ApiReply> JudgeOpponent(const MatchData& report, const std::string& issued) {
    // The size test must come before the index below: entry 0 is the local player, entry 1 the
    // opponent.
    if (!report.playerResults || report.playerResults->size() < 2)
        return Refused(CustomResultCode::InvalidPayload, "The report does not hold both players");
    const std::string& named = (*report.playerResults)[1].playerId;
    if (named != issued)
        return Refused(CustomResultCode::InvalidOpponent, "The report names the opponent \"" + named +
                                                              "\", the match was against \"" + issued + "\"");
    return std::nullopt;
}

}  // namespace

std::optional<MatchVerdicts::Strikes> MatchVerdicts::Count(const MatchData& report) {
    if (!report.playerResults || report.playerResults->size() < 2) return std::nullopt;
    const auto& local = (*report.playerResults)[0].strikeResults;
    const auto& opponent = (*report.playerResults)[1].strikeResults;
    if (!local || !opponent) return std::nullopt;
    Strikes strikes;
    strikes.local = Goals(*local, local->size());
    strikes.opponent = Goals(*opponent, opponent->size());
    strikes.localFirstFive = Goals(*local, kRegulationKicks);
    strikes.opponentFirstFive = Goals(*opponent, kRegulationKicks);
    // The shorter list decides: 4 local kicks against 3 make 3 completed rounds.
    strikes.roundsCompleted = static_cast<std::int32_t>(std::min(local->size(), opponent->size()));
    return strikes;
}

// Sudden death adds a single goal, however long it ran. With 3 goals each after five kicks and a
// final 5 to 4, the result is 4-3. A win settled within the first five gets no extra goal, since
// the winner's total then equals the first-five count. Shots are the completed rounds plus one,
// capped: 3 rounds give 4, and 5 or more give 5.
MatchVerdicts::TournamentValues MatchVerdicts::Tournament(const Strikes& strikes) {
    TournamentValues values;
    values.scored = strikes.localFirstFive;
    if (strikes.local > strikes.opponent && strikes.local > strikes.localFirstFive) ++values.scored;
    values.conceded = strikes.opponentFirstFive;
    if (strikes.opponent > strikes.local && strikes.opponent > strikes.opponentFirstFive) ++values.conceded;
    values.shots = std::min(strikes.roundsCompleted + 1, kMostShots);
    return values;
}

std::optional<ApiReply> MatchVerdicts::JudgeLeague(const MatchData& report, bool win, bool forfeit,
                                                   const std::string& issued) {
    if (std::optional<ApiReply> refused = JudgeOpponent(report, issued)) return refused;
    // A forfeit needs the right opponent but no strikes, and its win flag is not compared.
    if (forfeit) return std::nullopt;
    const std::optional<Strikes> strikes = Count(report);
    if (!strikes)
        return Refused(CustomResultCode::InvalidPayload,
                       "A finished match's report carries both players' strikes");
    // A level score counts as a win here, so 3 goals to 3 must be reported as won.
    if (win != LeagueWin(*strikes))
        return Refused(CustomResultCode::GameLogicError,
                       std::string("The report says ") + (win ? "won" : "lost") + " with " +
                           std::to_string(strikes->local) + " goals to " + std::to_string(strikes->opponent));
    return std::nullopt;
}

std::optional<ApiReply> MatchVerdicts::JudgeTournament(const MatchData* report, const TournamentValues& sent,
                                                       const std::string& issued) {
    if (report == nullptr) return std::nullopt;
    if (std::optional<ApiReply> refused = JudgeOpponent(*report, issued)) return refused;
    const std::optional<Strikes> strikes = Count(*report);
    // Without both strike lists there is nothing to compare, so the sent values stand; JudgeLeague
    // refuses in the same case.
    if (!strikes) return std::nullopt;
    const TournamentValues expected = Tournament(*strikes);
    if (!(sent == expected))
        return Refused(CustomResultCode::GameLogicError,
                       "The match was scored " + std::to_string(sent.scored) + "-" +
                           std::to_string(sent.conceded) + " in " + std::to_string(sent.shots) +
                           " shots; its strikes give " + std::to_string(expected.scored) + "-" +
                           std::to_string(expected.conceded) + " in " + std::to_string(expected.shots));
    return std::nullopt;
}

}  // namespace standin::routes
