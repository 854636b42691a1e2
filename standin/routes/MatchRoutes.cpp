// Match routes. Rules:
// - find-match serves league matches ("FreeKicks") and the intro match ("IntroMatch"), the mode given by its
//   name as the record writes it (a number, another mode, or a league named for the intro match are
//   InvalidPayload); a league must exist (InvalidLeagueId), be unlocked by the highest career points
//   (CareerScoreNotHighEnough) and its gold fee is paid now (NotEnoughCurrency). The opponent is a bot
//   (Opponents) whose level is the league's order, 1 for the intro; the match is remembered until it is
//   reported;
// - match-finished and forfeit-match take a match that find-match gave this player and that was not reported
//   yet (PlayerNotFoundInMatch), whose report names the player first and, second, the opponent find-match
//   issued (InvalidOpponent); a finished match's win flag must be what its strikes say, true exactly when the
//   local goals are at least the opponent's (GameLogicError); a forfeit is a loss;
// - a league win adds the league's points for a win to the career, league and division scores and pays its
//   gold; a loss takes its points for a loss off the career and league points (not below 0 and the league's
//   minimum); highest values are kept; the global score grows by the career points won;
// - a won match, the intro included, puts a bag of the career stage's win-bag bundle into the first empty
//   slot, when there is one; the intro marks the intro match as played;
// - statistics, games per day and the match mission tasks follow every report.
#include <algorithm>

#include "online/models/MatchRecords.h"
#include "standin/Server.h"
#include "standin/Wallet.h"
#include "standin/routes/BagTimers.h"
#include "standin/routes/MatchVerdicts.h"
#include "standin/routes/MissionProgress.h"
#include "standin/routes/Opponents.h"
#include "standin/routes/RouteSupport.h"
#include "standin/routes/Routes.h"

namespace standin::routes {
namespace {

using namespace Online::Server::Models;

constexpr std::size_t kMaxOpenMatches = 20;
constexpr const char* kMatches = "matches";

const NewLeaguesDefinition* League(const Turn& turn, const std::string& leagueId) {
    if (!turn.config.arenasConfig) return nullptr;
    auto league = turn.config.arenasConfig->newLeaguesDefinitionsDict.find(leagueId);
    return league == turn.config.arenasConfig->newLeaguesDefinitionsDict.end() ? nullptr : &league->second;
}

ApiReply FindMatch(Turn& turn, FindMatchRequest& body) {
    GameProfile& game = turn.player.game();
    std::int32_t level = 1;
    std::string leagueId;
    if (body.gameModeType == GameModeType::FreeKicks) {
        const NewLeaguesDefinition* league = League(turn, body.leagueId);
        if (!league) return Refuse(CustomResultCode::InvalidLeagueId, "No league has that id");
        if (game.arenaProfile.maxCareerPoints < league->pointsToUnlock)
            return Refuse(CustomResultCode::CareerScoreNotHighEnough, "The league is not unlocked yet");
        if (!Wallet::Spend(game.inventoryProfile, CurrencyValue{Wallet::Gold, league->goldFee}))
            return Refuse(CustomResultCode::NotEnoughCurrency, "Not enough gold for the league's fee");
        level = std::max(league->order, 1);
        leagueId = league->leagueId;
    } else if (body.gameModeType != GameModeType::IntroMatch) {
        return Refuse(CustomResultCode::InvalidPayload, "find-match serves league and intro matches");
    } else if (!body.leagueId.empty()) {
        return Refuse(CustomResultCode::InvalidPayload, "The intro match belongs to no league");
    }
    FindMatchResponse match = Opponents::BotMatch(turn, body.gameModeType, leagueId, level);
    nlohmann::json& matches = turn.player.Side(kMatches);
    while (matches.size() >= kMaxOpenMatches) {
        auto oldest = std::min_element(matches.begin(), matches.end(), [](const auto& a, const auto& b) {
            return a.value("startedAt", std::int64_t{0}) < b.value("startedAt", std::int64_t{0});
        });
        matches.erase(oldest.key());
    }
    matches[match.matchId] = {{"mode", static_cast<std::int32_t>(body.gameModeType)},
                              {"league", leagueId},
                              {"opponent", match.playerId},
                              {"startedAt", turn.nowSeconds}};
    return Reply(match);
}

std::int32_t Goals(const MatchData* data) {
    if (!data || !data->playerResults || data->playerResults->empty() ||
        !data->playerResults->front().strikeResults)
        return 0;
    const std::vector<bool>& strikes = *data->playerResults->front().strikeResults;
    return static_cast<std::int32_t>(std::count(strikes.begin(), strikes.end(), true));
}

void CountGame(Turn& turn, bool win) {
    StatisticsProfile& statistics = turn.player.game().statisticsProfile;
    ++statistics.leagueMatchesPlayed;
    ++(win ? statistics.leagueMatchesWon : statistics.leagueMatchesLost);
    const std::int32_t day = static_cast<std::int32_t>(turn.nowSeconds / 86400);
    if (statistics.gamesPlayedPerDay.empty() || statistics.gamesPlayedPerDay.back().day != day)
        statistics.gamesPlayedPerDay.push_back(GamesPlayedPerDay{day, 0, 0});
    ++statistics.gamesPlayedPerDay.back().standardMatchesPlayed;
    if (statistics.gamesPlayedPerDay.size() > 30)
        statistics.gamesPlayedPerDay.erase(statistics.gamesPlayedPerDay.begin());
}

ApiReply Report(Turn& turn, const LeagueMatchFinishedRequest& body, bool forfeit) {
    nlohmann::json& matches = turn.player.Side(kMatches);
    if (!body.matchId || !matches.contains(*body.matchId))
        return Refuse(CustomResultCode::PlayerNotFoundInMatch, "No open match of this player has that id");
    const MatchData* data = body.metadata.get();
    if (data && data->playerResults && !data->playerResults->empty() &&
        data->playerResults->front().playerId != turn.player.accountId())
        return Refuse(CustomResultCode::PlayerNotFoundInMatch, "The report does not name the player first");
    const nlohmann::json match = matches[*body.matchId];
    if (!data) return Refuse(CustomResultCode::InvalidPayload, "The report carries no match data");
    if (std::optional<ApiReply> refused =
            MatchVerdicts::JudgeLeague(*data, body.win, forfeit, match.value("opponent", std::string())))
        return *refused;
    const auto mode = static_cast<GameModeType>(match.value("mode", 0));
    const bool win = body.win && !forfeit;
    GameProfile& game = turn.player.game();
    ArenaProfile& arena = game.arenaProfile;

    auto result = std::make_shared<MatchResult>();
    if (mode == GameModeType::IntroMatch) {
        game.ftueProfile.introMatchPlayed = true;
    } else if (const NewLeaguesDefinition* league = League(turn, match.value("league", ""))) {
        LeagueSave& save = game.leagueProfile.leagueProgressDict[league->leagueId];
        save.leagueId = league->leagueId;
        game.leagueProfile.leagueId = league->leagueId;
        const std::int64_t careerBefore = arena.careerPoints;
        const std::int32_t leagueBefore = save.leaguePoints;
        if (win) {
            arena.careerPoints += league->pointsForWin;
            save.leaguePoints += league->pointsForWin;
            Wallet::Add(game.inventoryProfile, Wallet::Gold, league->goldWin);
            if (league->goldWin > 0)
                result->winCurrencies.push_back(CurrencyValue{Wallet::Gold, league->goldWin});
            game.leaderboardProfile.divisionCurrentScore += league->pointsForWin;
        } else {
            arena.careerPoints = std::max<std::int64_t>(arena.careerPoints - league->pointsForLoss, 0);
            save.leaguePoints =
                std::max(save.leaguePoints - league->pointsForLoss, std::max(league->minPoints, 0));
        }
        arena.maxCareerPoints = std::max(arena.maxCareerPoints, arena.careerPoints);
        save.maxLeaguePoints = std::max(save.maxLeaguePoints, save.leaguePoints);
        result->careerPoints = arena.careerPoints - careerBefore;
        result->leaguePoints = save.leaguePoints - leagueBefore;
        result->ratingChange = result->careerPoints;
        arena.skillRating = std::max<std::int64_t>(arena.skillRating + result->ratingChange, 0);
        arena.maxRatingReached = std::max(arena.maxRatingReached, arena.skillRating);
        if (result->careerPoints > 0) {
            LeaderboardProfile& ranks = game.leaderboardProfile;
            ranks.globalCurrentScore =
                std::max<std::int64_t>(ranks.globalCurrentScore, 0) + result->careerPoints;
            ranks.lastUpdated = turn.nowSeconds;
        }
        CountGame(turn, win);
        MissionProgress::LeagueMatchPlayed(turn, win, forfeit ? 0 : Goals(data), result->careerPoints);
    }

    LeagueMatchFinishedResponse response;
    if (win) {
        const CareerMilestoneDefinition* stage = Rewards::CareerStage(turn.config, arena.careerPoints);
        const std::optional<std::int32_t> slot = BagTimers::FreeSlot(turn);
        if (stage && slot && turn.rewards.Knows(stage->winBagBundleId)) {
            game.bagsProfile.bags[*slot] = BagTimers::NewBag(turn, stage->winBagBundleId);
            response.bagBundleModel = std::make_shared<BundleModel>(
                turn.config.bundleConfig->bundleModelsDict.at(stage->winBagBundleId));
        }
    }
    matches.erase(*body.matchId);
    response.gameProfile = turn.player.profile.gameProfile;
    response.userProperties = game.userProperties;
    response.matchResult = result;
    return Reply(response);
}

}  // namespace

void RegisterMatches(Server& server) {
    server.Handle("POST", "/game/find-match", [&server](const ApiRequest& request) {
        // The record writes its game mode by name.
        const nlohmann::json mode =
            request.json.is_object() ? request.json.value("gmt", nlohmann::json()) : nullptr;
        if (!mode.is_string())
            return Refuse(CustomResultCode::InvalidPayload, "\"gmt\" must name the game mode");
        return WithPlayer<FindMatchRequest>(server, request, FindMatch);
    });
    server.Handle("POST", "/game/match-finished", [&server](const ApiRequest& request) {
        return WithPlayer<LeagueMatchFinishedRequest>(
            server, request,
            [](Turn& turn, LeagueMatchFinishedRequest& body) { return Report(turn, body, false); });
    });
    server.Handle("POST", "/game/forfeit-match", [&server](const ApiRequest& request) {
        return WithPlayer<ForfeitMatchRequest>(
            server, request, [](Turn& turn, ForfeitMatchRequest& body) { return Report(turn, body, true); });
    });
}

}  // namespace standin::routes
