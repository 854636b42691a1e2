// Tournament routes. The configuration holds no tournaments, so the calendar is built in and follows the
// state's clock: a weekly cup from each Monday (a qualifying round of four days and five matches, then a
// final of two days and three matches; one ticket to join, 20 gold a match), the next week's cup, and a daily
// cup of one round and three matches that is free to join. A "tournamentCalendar" document in the state (an
// array of tournaments as the game reads them; set by tests or in a state file) replaces the built-in
// calendar: its tournaments are listed as given, any version included, until they end; an empty array lists
// none. Rules:
// - joining needs tournamentRequiredCareerRating (ArenaLevelTooLow), an open registration (the first
//   round; InvalidRound) and the join price (NotEnoughCurrency); the player gets a group in the first round.
//   Joining twice changes nothing;
// - request-match needs a joined tournament (InvalidTournament, InvalidGroup), an open round in which the
//   player has a group (InvalidRound, InvalidGroup), no match waiting (TournamentMatchInProgress), matches
//   left (NoMatchFound) and the entry fee; it answers a bot to play;
// - end-tournament-match scores the waiting match (NoMatchFound without one) with the game's tournament
//   formula (5 for a forfeit's -1 values) into its round; a report with its match data must carry the values
//   its strikes give (GameLogicError) and name the opponent request-match issued (InvalidOpponent);
// - replay-tournament-match buys back the last match of the open round (replayGems gems, or replayFee gold
//   when no gem price is set), so it can be played again; it needs a played match and none waiting;
// - a group holds the player and 19 rivals; when a round ends, its first eleven places go on to the next
//   round: the round's promotableCount (10) is the 0-based index of the last promoted row, after which the
//   tournament board draws its line;
// - the leaderboard is the group of the player's latest round.
#include <algorithm>
#include <optional>
#include <utility>

#include "engine/core/Log.h"
#include "online/models/LeaderboardRecords.h"
#include "online/models/TournamentRecords.h"
#include "standin/Server.h"
#include "standin/UtcTime.h"
#include "standin/Wallet.h"
#include "standin/routes/Inbox.h"
#include "standin/routes/MatchVerdicts.h"
#include "standin/routes/MissionProgress.h"
#include "standin/routes/Opponents.h"
#include "standin/routes/RouteSupport.h"
#include "standin/routes/Routes.h"

namespace standin::routes {
namespace {

using namespace Online::Server::Models;
using Online::Server::UserTournamentInfo;
using Online::Server::UserTournamentRoundInfo;
using Online::Server::UserTournamentsInfo;

constexpr std::int64_t kDay = 86400;
constexpr std::int32_t kGroupRivals = 19;
constexpr std::int32_t kPromoted = TournamentConsts::minimumPromotionZoneCount;
// A round's promotable count names the last promoted row by its 0-based index, as the tournament board draws
// its line: places 1 to promotableCount + 1 go on.
constexpr std::int32_t kPromotedPlaces = kPromoted + 1;
constexpr std::size_t kKeptTournaments = 10;

std::string DateText(std::int64_t seconds) {
    std::string date = UtcIso(FromUnixSeconds(seconds)).substr(0, 10);
    std::replace(date.begin(), date.end(), '-', '_');
    return date;
}

TournamentRound Round(const std::string& tournamentId, std::int32_t order, const char* name,
                      std::int64_t start, std::int64_t end, std::int32_t matches) {
    TournamentRound round;
    round.id = tournamentId + "_R" + std::to_string(order + 1);
    round.tournamentId = tournamentId;
    round.enabled = true;
    round.createdAt = start;
    round.userFriendlyName = name;
    round.order = order;
    round.startDate = start;
    round.endDate = end;
    round.groupCapacity = kGroupRivals + 1;
    round.matches = matches;
    return round;
}

Tournament WeeklyCup(std::int64_t monday) {
    Tournament cup;
    cup.id = "Tournament_Weekly_" + DateText(monday);
    cup.name = "Weekly Cup";
    cup.description = "Qualify in four days, then play the final.";
    cup.enabled = true;
    cup.createdAt = monday - 7 * kDay;
    cup.startDate = monday;
    cup.endDate = monday + 6 * kDay;
    cup.registrationStartDate = monday;
    cup.registrationEndDate = monday + 4 * kDay;
    cup.rounds = {Round(cup.id, 0, "Qualifying", monday, monday + 4 * kDay, 5),
                  Round(cup.id, 1, "Final", monday + 4 * kDay, monday + 6 * kDay, 3)};
    cup.rewards = {"Bundle_Reward_Gems_Small"};
    cup.entryFee = 20;
    cup.joinTicket = 1;
    cup.joinFee = 100;
    cup.replayFee = 50;
    cup.replayGems = 5;
    return cup;
}

Tournament DailyCup(std::int64_t day) {
    Tournament cup;
    cup.id = "Tournament_Daily_" + DateText(day);
    cup.name = "Daily Cup";
    cup.description = "One round, three matches, free to join.";
    cup.enabled = true;
    cup.createdAt = day - kDay;
    cup.startDate = day;
    cup.endDate = day + kDay;
    cup.registrationStartDate = day;
    cup.registrationEndDate = day + kDay;
    cup.rounds = {Round(cup.id, 0, "Daily Round", day, day + kDay, 3)};
    cup.rewards = {"Bundle_Reward_Gold_Small"};
    cup.replayFee = 20;
    cup.replayGems = 2;
    return cup;
}

std::int32_t RoundAt(const Tournament& tournament, std::int64_t now) {
    for (std::size_t i = 0; i < tournament.rounds.size(); ++i) {
        if (now < tournament.rounds[i].endDate) return static_cast<std::int32_t>(i);
    }
    return tournament.rounds.empty() ? 0 : static_cast<std::int32_t>(tournament.rounds.size() - 1);
}

// The tournaments of the "tournamentCalendar" document; nullopt without one. Entries that do not read as a
// tournament are left out.
std::optional<std::vector<Tournament>> StoredCalendar(const Turn& turn) {
    const auto document = turn.root.find("tournamentCalendar");
    if (document == turn.root.end() || !document->is_array()) return std::nullopt;
    std::vector<Tournament> list;
    for (const nlohmann::json& entry : *document) {
        if (std::optional<Tournament> tournament = json::Parse<Tournament>(entry.dump()))
            list.push_back(std::move(*tournament));
        else
            engine::Log::Warning("Stand-in: a tournament of the calendar document does not read; left out");
    }
    return list;
}

std::vector<Tournament> BuiltInCalendar(const Turn& turn) {
    const std::int64_t day = turn.nowSeconds - ((turn.nowSeconds % kDay) + kDay) % kDay;
    const std::int64_t monday = day - ((static_cast<int>(turn.now.DayOfWeek()) + 6) % 7) * kDay;
    return {WeeklyCup(monday), DailyCup(day), WeeklyCup(monday + 7 * kDay)};
}

std::vector<Tournament> Calendar(const Turn& turn) {
    std::vector<Tournament> list;
    for (Tournament tournament : StoredCalendar(turn).value_or(BuiltInCalendar(turn))) {
        if (tournament.endDate <= turn.nowSeconds) continue;
        tournament.currentRound = RoundAt(tournament, turn.nowSeconds);
        list.push_back(std::move(tournament));
    }
    return list;
}

nlohmann::json& Joined(Turn& turn) {
    return turn.player.Side("tournaments");
}

std::optional<Tournament> StoredTournament(const nlohmann::json& entry) {
    if (!entry.is_object() || !entry.contains("tournament")) return std::nullopt;
    return json::Parse<Tournament>(entry["tournament"].dump());
}

std::int64_t MaxMatches(const TournamentRound& round, const nlohmann::json& state) {
    return std::int64_t{round.matches} + state.value("extra", 0);
}

bool Unlimited(const TournamentRound& round) {
    return round.matches > 9998;
}

// The player's group in a round's state; empty when the player has none.
std::string GroupOf(const nlohmann::json& state) {
    const auto group = state.is_object() ? state.find("group") : state.end();
    return group != state.end() && group->is_string() ? group->get<std::string>() : std::string();
}

std::vector<Opponents::Rival> GroupRivals(const std::string& groupId, const TournamentRound& round) {
    const std::int64_t matches = Unlimited(round) ? 5 : std::max(round.matches, 1);
    return Opponents::Rivals(groupId, kGroupRivals, 5 * matches, 40 * matches);
}

std::int32_t Place(const std::string& groupId, const TournamentRound& round, std::int64_t score) {
    const std::vector<Opponents::Rival> rivals = GroupRivals(groupId, round);
    return 1 + static_cast<std::int32_t>(std::count_if(rivals.begin(), rivals.end(),
                                                       [&](const auto& r) { return r.score > score; }));
}

// Once a cup has ended, its reward: a "TournamentReward" message with the bundle of the player's place (the
// place in the final round, or past every finalist for a player who did not reach it; the last bundle
// serves every place past the list). Sent once.
void RewardAtEnd(Turn& turn, const Tournament& tournament, nlohmann::json& entry) {
    if (turn.nowSeconds < tournament.endDate || entry.value("rewarded", false) ||
        tournament.rewards.empty() || tournament.rounds.empty())
        return;
    entry["rewarded"] = true;
    const nlohmann::json& rounds = entry["rounds"];
    const std::size_t last = tournament.rounds.size() - 1;
    std::size_t index = tournament.rewards.size() - 1;
    std::int32_t place = 0;
    if (rounds.is_array() && rounds.size() > last && !GroupOf(rounds[last]).empty()) {
        place = Place(GroupOf(rounds[last]), tournament.rounds[last],
                      rounds[last].value("score", std::int64_t{0}));
        index = std::min(index, static_cast<std::size_t>(place - 1));
    }
    const std::string& bundle = tournament.rewards[index];
    if (!turn.rewards.Knows(bundle)) return;
    Message reward = Inbox::NewMessage(turn, turn.player.accountId(), "Tournaments");
    reward.type = "TournamentReward";
    reward.tags = {tournament.id, std::to_string(place)};
    reward.attachments = {bundle};
    Inbox::Deliver(turn.player, reward);
}

// Decides the next round's group once a round has ended, and pays the cup at its end.
void Promote(Turn& turn, const Tournament& tournament, nlohmann::json& entry) {
    RewardAtEnd(turn, tournament, entry);
    nlohmann::json& rounds = entry["rounds"];
    for (std::size_t i = 0; i + 1 < tournament.rounds.size() && i + 1 < rounds.size(); ++i) {
        const TournamentRound& round = tournament.rounds[i];
        nlohmann::json& next = rounds[i + 1];
        if (turn.nowSeconds < round.endDate || next.value("decided", false)) continue;
        next["decided"] = true;
        const nlohmann::json& state = rounds[i];
        if (!GroupOf(state).empty() &&
            Place(GroupOf(state), round, state.value("score", std::int64_t{0})) <= kPromotedPlaces)
            next["group"] = tournament.rounds[i + 1].id + "_G" + std::to_string(turn.random.Next(1, 51));
    }
}

UserTournamentInfo InfoOf(const Tournament& tournament, const nlohmann::json& entry) {
    UserTournamentInfo info;
    info.tournament = std::make_shared<Tournament>(tournament);
    const nlohmann::json rounds = entry.value("rounds", nlohmann::json::array());
    for (std::size_t i = 0; i < tournament.rounds.size(); ++i) {
        const TournamentRound& round = tournament.rounds[i];
        const nlohmann::json state = i < rounds.size() ? rounds[i] : nlohmann::json::object();
        UserTournamentRoundInfo roundInfo;
        roundInfo.round = std::make_shared<TournamentRound>(round);
        if (const std::string groupId = GroupOf(state); !groupId.empty()) {
            auto group = std::make_shared<TournamentRoundGroup>();
            group->id = groupId;
            group->tournamentId = tournament.id;
            group->roundId = round.id;
            group->leaderboardId = group->id;
            group->createdAt = round.startDate;
            group->enabled = true;
            group->count = group->capacity = kGroupRivals + 1;
            group->botCount = kGroupRivals;
            group->botsEnabled = true;
            roundInfo.group = group;
        }
        roundInfo.matchesCount = state.value("matches", 0);
        roundInfo.maxMatches = MaxMatches(round, state);
        roundInfo.promotableCount = i + 1 < tournament.rounds.size() ? kPromoted : 0;
        info.rounds.push_back(std::move(roundInfo));
    }
    if (const auto match = entry.find("match"); match != entry.end() && match->is_object()) {
        if (auto parsed = json::Parse<TournamentMatch>(match->dump()))
            info.currentMatch = std::make_shared<TournamentMatch>(std::move(*parsed));
    }
    return info;
}

UserTournamentsInfo AllInfo(Turn& turn, bool withProfile) {
    UserTournamentsInfo all;
    nlohmann::json& joined = Joined(turn);
    for (auto& [id, entry] : joined.items()) {
        std::optional<Tournament> tournament = StoredTournament(entry);
        if (!tournament) continue;
        tournament->currentRound = RoundAt(*tournament, turn.nowSeconds);
        Promote(turn, *tournament, entry);
        all.tournaments[id] = InfoOf(*tournament, entry);
    }
    if (withProfile) all.userProfile = ProfileCopy(turn.player);
    return all;
}

// A joined tournament by id; a refusal when it is unknown or not joined.
struct JoinedTournament {
    Tournament tournament;
    nlohmann::json* entry = nullptr;
};

std::optional<JoinedTournament> FindJoined(Turn& turn, const std::optional<std::string>& id,
                                           ApiReply& refusal) {
    nlohmann::json& joined = Joined(turn);
    if (id && joined.contains(*id)) {
        if (std::optional<Tournament> tournament = StoredTournament(joined[*id])) {
            tournament->currentRound = RoundAt(*tournament, turn.nowSeconds);
            Promote(turn, *tournament, joined[*id]);
            return JoinedTournament{std::move(*tournament), &joined[*id]};
        }
    }
    const std::vector<Tournament> calendar = Calendar(turn);
    const bool known =
        id && std::any_of(calendar.begin(), calendar.end(), [&](const auto& t) { return t.id == *id; });
    refusal = known ? Refuse(CustomResultCode::InvalidGroup, "The player has not joined the tournament")
                    : Refuse(CustomResultCode::InvalidTournament, "No tournament has that id");
    return std::nullopt;
}

// The open round in which the player has a group, or a refusal.
std::optional<std::size_t> OpenRound(const Turn& turn, const JoinedTournament& joined, ApiReply& refusal) {
    const std::size_t index = static_cast<std::size_t>(joined.tournament.currentRound);
    if (index >= joined.tournament.rounds.size()) {
        refusal = Refuse(CustomResultCode::InvalidRound, "The tournament has no rounds");
        return std::nullopt;
    }
    const TournamentRound& round = joined.tournament.rounds[index];
    if (turn.nowSeconds < round.startDate || turn.nowSeconds >= round.endDate) {
        refusal = Refuse(CustomResultCode::InvalidRound, "No round is open now");
        return std::nullopt;
    }
    const nlohmann::json& rounds = (*joined.entry)["rounds"];
    if (index >= rounds.size() || GroupOf(rounds[index]).empty()) {
        refusal = Refuse(CustomResultCode::InvalidGroup, "The player has no group in this round");
        return std::nullopt;
    }
    return index;
}

struct NewMatchRound {
    JoinedTournament joined;
    std::size_t index = 0;
};

// The joined tournament and its open round when a new match may start there: no match of the tournament is
// waiting to be played.
std::optional<NewMatchRound> RoundForNewMatch(Turn& turn, const std::optional<std::string>& id,
                                              ApiReply& refusal) {
    std::optional<JoinedTournament> joined = FindJoined(turn, id, refusal);
    if (!joined) return std::nullopt;
    const std::optional<std::size_t> index = OpenRound(turn, *joined, refusal);
    if (!index) return std::nullopt;
    if ((*joined->entry)["match"].is_object()) {
        refusal =
            Refuse(CustomResultCode::TournamentMatchInProgress, "A tournament match is waiting to be played");
        return std::nullopt;
    }
    return NewMatchRound{std::move(*joined), *index};
}

ApiReply Join(Turn& turn, TournamentIdRequest& body) {
    nlohmann::json& joined = Joined(turn);
    if (body.tournamentId && joined.contains(*body.tournamentId)) return Reply(AllInfo(turn, true));
    const std::vector<Tournament> calendar = Calendar(turn);
    auto tournament = std::find_if(calendar.begin(), calendar.end(), [&](const Tournament& t) {
        return body.tournamentId && t.id == *body.tournamentId;
    });
    if (tournament == calendar.end())
        return Refuse(CustomResultCode::InvalidTournament, "No tournament has that id");
    GameProfile& game = turn.player.game();
    if (game.arenaProfile.maxCareerPoints < turn.config.generalConfig.tournamentRequiredCareerRating)
        return Refuse(CustomResultCode::ArenaLevelTooLow, "Tournaments need more career points");
    if (turn.nowSeconds < tournament->registrationStartDate ||
        turn.nowSeconds >= tournament->registrationEndDate || tournament->rounds.empty())
        return Refuse(CustomResultCode::InvalidRound, "Registration is not open");
    const CurrencyValue price = tournament->joinTicket > 0
                                    ? CurrencyValue{Wallet::Tickets, tournament->joinTicket}
                                    : CurrencyValue{Wallet::Gold, tournament->joinFee};
    if (!Wallet::Spend(game.inventoryProfile, price))
        return Refuse(CustomResultCode::NotEnoughCurrency, "Not enough to join the tournament");
    if (joined.size() >= kKeptTournaments) {
        // The oldest tournament makes room.
        auto oldest = std::min_element(joined.begin(), joined.end(), [](const auto& a, const auto& b) {
            return a.value("joinedAt", std::int64_t{0}) < b.value("joinedAt", std::int64_t{0});
        });
        joined.erase(oldest.key());
    }
    nlohmann::json rounds = nlohmann::json::array();
    for (std::size_t i = 0; i < tournament->rounds.size(); ++i)
        rounds.push_back({{"matches", 0}, {"score", 0}});
    rounds[0]["group"] = tournament->rounds[0].id + "_G" + std::to_string(turn.random.Next(1, 51));
    rounds[0]["decided"] = true;
    joined[tournament->id] = {{"tournament", nlohmann::json::parse(json::Write(*tournament))},
                              {"rounds", rounds},
                              {"match", nullptr},
                              {"joinedAt", turn.nowSeconds}};
    return Reply(AllInfo(turn, true));
}

ApiReply RequestMatch(Turn& turn, TournamentIdRequest& body) {
    ApiReply refusal;
    const std::optional<NewMatchRound> open = RoundForNewMatch(turn, body.tournamentId, refusal);
    if (!open) return refusal;
    const Tournament& tournament = open->joined.tournament;
    const std::size_t index = open->index;
    nlohmann::json& entry = *open->joined.entry;
    const TournamentRound& round = tournament.rounds[index];
    nlohmann::json& state = entry["rounds"][index];
    if (!Unlimited(round) && state.value("matches", 0) >= MaxMatches(round, state))
        return Refuse(CustomResultCode::NoMatchFound, "Every match of the round has been played");
    if (!Wallet::Spend(turn.player.game().inventoryProfile, CurrencyValue{Wallet::Gold, tournament.entryFee}))
        return Refuse(CustomResultCode::NotEnoughCurrency, "Not enough gold for the entry fee");
    TournamentMatch match;
    match.id = turn.NewId("tmatch-");
    match.groupId = GroupOf(state);
    match.roundId = round.id;
    match.tournamentId = tournament.id;
    match.player1 = turn.player.accountId();
    match.status = MatchStatus::InProgress;
    match.startedAt = turn.now;
    match.expiresAt = FromUnixSeconds(round.endDate);
    match.matchInfo = std::make_shared<FindMatchResponse>(Opponents::BotMatch(
        turn, GameModeType::Tournament, std::string(), static_cast<std::int32_t>(index) + 2));
    match.matchInfo->gameProfile.reset();
    match.player2 = match.matchInfo->playerId;
    entry["match"] = nlohmann::json::parse(json::Write(match));
    entry["matchRound"] = index;
    return Reply(AllInfo(turn, false));
}

std::int32_t Score(std::int32_t scored, std::int32_t conceded, std::int32_t shots) {
    if (scored < 0 || conceded < 0 || shots < 0) return 5;
    const std::int32_t base = 10 * scored - 5 * conceded + 20;
    return scored > conceded && shots <= 4 ? base + 25 - 5 * shots : base;
}

ApiReply EndMatch(Turn& turn, TournamentMatchEnd& body) {
    ApiReply refusal;
    std::optional<JoinedTournament> joined = FindJoined(turn, body.tournamentId, refusal);
    if (!joined) return refusal;
    nlohmann::json& entry = *joined->entry;
    if (!entry["match"].is_object())
        return Refuse(CustomResultCode::NoMatchFound, "No tournament match is waiting");
    if (body.pointsScored < -1 || body.pointsScored > 10 || body.pointsConceded < -1 ||
        body.pointsConceded > 10 || body.shots < -1 || body.shots > 5)
        return Refuse(CustomResultCode::InvalidPayload, "Goals are -1 to 10 and shots -1 to 5");
    const std::size_t index = entry.value("matchRound", std::size_t{0});
    if (index >= entry["rounds"].size())
        return Refuse(CustomResultCode::InvalidRound, "The match's round is gone");
    const std::optional<TournamentMatch> waiting = json::Parse<TournamentMatch>(entry["match"].dump());
    if (std::optional<ApiReply> refused = MatchVerdicts::JudgeTournament(
            body.metadata.get(), {body.pointsScored, body.pointsConceded, body.shots},
            waiting ? waiting->player2 : std::string()))
        return *refused;
    nlohmann::json& state = entry["rounds"][index];
    const std::int32_t points = Score(body.pointsScored, body.pointsConceded, body.shots);
    state["matches"] = state.value("matches", 0) + 1;
    state["score"] = state.value("score", std::int64_t{0}) + points;
    state["scores"].push_back(points);
    entry["match"] = nullptr;
    StatisticsProfile& statistics = turn.player.game().statisticsProfile;
    if (state["matches"] == 1)
        ++(index + 1 < joined->tournament.rounds.size() ? statistics.tournamentQualifyingRoundsPlayed
                                                        : statistics.tournamentFinalRoundsPlayed);
    MissionProgress::TournamentMatchPlayed(turn, body.pointsScored > body.pointsConceded);
    return Reply(AllInfo(turn, false));
}

ApiReply ReplayMatch(Turn& turn, TournamentIdRequest& body) {
    ApiReply refusal;
    const std::optional<NewMatchRound> open = RoundForNewMatch(turn, body.tournamentId, refusal);
    if (!open) return refusal;
    nlohmann::json& state = (*open->joined.entry)["rounds"][open->index];
    if (!state["scores"].is_array() || state["scores"].empty())
        return Refuse(CustomResultCode::NoMatchFound, "No match of the round has been played");
    const Tournament& tournament = open->joined.tournament;
    const CurrencyValue price = tournament.replayGems > 0 ? CurrencyValue{Wallet::Gems, tournament.replayGems}
                                                          : CurrencyValue{Wallet::Gold, tournament.replayFee};
    if (!Wallet::Spend(turn.player.game().inventoryProfile, price))
        return Refuse(CustomResultCode::NotEnoughCurrency, "Not enough to replay the match");
    const std::int64_t last = state["scores"].back().get<std::int64_t>();
    state["scores"].erase(state["scores"].size() - 1);
    state["score"] = state.value("score", std::int64_t{0}) - last;
    state["matches"] = std::max(state.value("matches", 0) - 1, 0);
    return Reply(AllInfo(turn, false));
}

ApiReply Leaderboard(Turn& turn, TournamentIdRequest& body) {
    ApiReply refusal;
    std::optional<JoinedTournament> joined = FindJoined(turn, body.tournamentId, refusal);
    if (!joined) return refusal;
    const nlohmann::json& rounds = (*joined->entry)["rounds"];
    LeaderboardSimpleResult result;
    for (std::size_t i = std::min<std::size_t>(rounds.size(), joined->tournament.rounds.size()); i-- > 0;) {
        const std::string group = GroupOf(rounds[i]);
        if (group.empty() || static_cast<std::int32_t>(i) > joined->tournament.currentRound) continue;
        const std::int64_t score = rounds[i].value("score", std::int64_t{0});
        for (const Opponents::Rival& rival : GroupRivals(group, joined->tournament.rounds[i])) {
            LeaderboardSimpleEntry entry;
            entry.name = rival.name;
            entry.score = rival.score;
            result.entries.push_back(entry);
        }
        LeaderboardSimpleEntry me;
        me.name = turn.player.game().playerProfile.name;
        me.score = score;
        auto place = std::find_if(result.entries.begin(), result.entries.end(),
                                  [&](const LeaderboardSimpleEntry& e) { return e.score < score; });
        result.playerEntryIndex = static_cast<std::int32_t>(place - result.entries.begin());
        result.entries.insert(place, me);
        break;
    }
    return Reply(result);
}

}  // namespace

void RegisterTournaments(Server& server) {
    server.Handle("GET", "/server/get-active-tournaments", [&server](const ApiRequest& request) {
        return WithPlayer(server, request, [](Turn& turn) {
            Tournaments list;
            list.tournaments = Calendar(turn);
            return Reply(list);
        });
    });
    server.Handle("GET", "/server/get-user-tournaments-info", [&server](const ApiRequest& request) {
        return WithPlayer(server, request, [](Turn& turn) { return Reply(AllInfo(turn, false)); });
    });
    server.Handle("POST", "/core/get-player-tournament-leaderboard-all",
                  [&server](const ApiRequest& request) {
                      return WithPlayer<TournamentIdRequest>(server, request, Leaderboard);
                  });
    server.Handle("POST", "/server/register-user-on-tournament", [&server](const ApiRequest& request) {
        return WithPlayer<TournamentIdRequest>(server, request, Join);
    });
    server.Handle("POST", "/server/request-match", [&server](const ApiRequest& request) {
        return WithPlayer<TournamentIdRequest>(server, request, RequestMatch);
    });
    server.Handle("POST", "/server/end-tournament-match", [&server](const ApiRequest& request) {
        return WithPlayer<TournamentMatchEnd>(server, request, EndMatch);
    });
    server.Handle("POST", "/server/replay-tournament-match", [&server](const ApiRequest& request) {
        return WithPlayer<TournamentIdRequest>(server, request, ReplayMatch);
    });
}

}  // namespace standin::routes
