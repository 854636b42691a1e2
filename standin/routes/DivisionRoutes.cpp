// Division and global-rank routes. Rules:
// - divisions run in the periods of generalConfig.divisionLeaderboardRecurrentData (weeks from Monday
//   without one); a player without a division starts in the lowest one;
// - a division board holds divisionLeaderboardSize entries: the player with the division score and made-up
//   rivals (Opponents::Rivals) whose scores grow with the division;
// - the first request of a new period closes the old one: the player's place earns the band's bundle as a
//   "DivisionRewards" inbox message (tags: division, place), the top promotionCount places move up and the
//   last demotionCount places down where such divisions exist, and the new period starts at score 0 with
//   the result not yet presented;
// - the previous board is the closed period's board with the player's final score, empty before the first
//   period has closed;
// - the global board shows ten made-up leaders and the two places on either side of the player, whose rank
//   follows from the global score (one place for every ten points below the tenth leader).
#include <algorithm>

#include "online/models/LeaderboardRecords.h"
#include "standin/Recurrence.h"
#include "standin/Server.h"
#include "standin/UtcTime.h"
#include "standin/routes/Inbox.h"
#include "standin/routes/Opponents.h"
#include "standin/routes/RouteSupport.h"
#include "standin/routes/Routes.h"

namespace standin::routes {
namespace {

using namespace Online::Server::Models;
using Leaderboards::DivisionLeaderboardResult;
using Leaderboards::GlobalLeaderboardResult;

constexpr std::int32_t kTopRanks = 10;
constexpr std::int32_t kAroundMe = 2;

// Start of the period that holds the current time. UpdateDivision compares it with the stored
// start to see whether a period has ended, so it must stay the same throughout a period.
engine::DateTime PeriodStart(const Turn& turn) {
    const auto& models = turn.config.recurrentDataConfig.recurrentDataModels;
    auto schedule = models.find(turn.config.generalConfig.divisionLeaderboardRecurrentData);
    if (schedule != models.end() && schedule->second) {
        if (std::optional<Recurrence::Window> window = Recurrence::At(*schedule->second, turn.now))
            return window->start;
    }
    // Counts the days back to Monday with Sunday as 0: Monday gives (1 + 6) % 7 = 0, Wednesday 2
    // and Sunday 6. The time of day is dropped, so the week starts at midnight, marked as UTC.
    const int sinceMonday = (static_cast<int>(turn.now.DayOfWeek()) + 6) % 7;
    return engine::DateTime::SpecifyKind(turn.now.Date().AddDays(-sinceMonday), engine::DateTimeKind::Utc);
}

const DivisionLeaderboardModel* Division(const Turn& turn, std::int32_t id) {
    if (!turn.config.leaderboardConfig) return nullptr;
    // The map's key is not the division number, so the entries are searched by their divisionId
    // field. Null means that no such division exists, which UpdateDivision uses to find the ends
    // of the ladder.
    for (const auto& [key, model] : turn.config.leaderboardConfig->divisionLeaderboardModels)
        if (model.divisionId == id) return &model;
    return nullptr;
}

const DivisionLeaderboardModel* LowestDivision(const Turn& turn) {
    const DivisionLeaderboardModel* lowest = nullptr;
    if (!turn.config.leaderboardConfig) return nullptr;
    for (const auto& [key, model] : turn.config.leaderboardConfig->divisionLeaderboardModels)
        if (!lowest || model.divisionId < lowest->divisionId) lowest = &model;
    return lowest;
}

// Joins the division's id and the day the period starts, with dashes turned into underscores, so a
// new period or another division gets a new board id. Board passes this id on to
// Opponents::Rivals.
std::string BoardId(const DivisionLeaderboardModel& division, engine::DateTime start) {
    std::string date = UtcIso(start).substr(0, 10);
    std::replace(date.begin(), date.end(), '-', '_');
    return division.id + "_" + date;
}

std::int32_t BoardSize(const Turn& turn) {
    // At least 2 places, so that there is always a rival beside the player, and at most 200
    // whatever is configured.
    return std::clamp(turn.config.generalConfig.divisionLeaderboardSize, 2, 200);
}

std::vector<DivisionLeaderboardEntry> Board(const Turn& turn, const std::string& boardId,
                                            std::int32_t divisionId, std::int32_t playerScore) {
    std::vector<DivisionLeaderboardEntry> entries;
    // The upper bound for rival scores is 150 for each division number: 450 in division 3. Numbers
    // below 1 count as 1, so the bound is never 0 or negative.
    const std::int64_t top = 150 * std::int64_t{std::max(divisionId, 1)};
    // One rival fewer than the board's size, because the player is added below and takes the last
    // place.
    for (const Opponents::Rival& rival : Opponents::Rivals(boardId, BoardSize(turn) - 1, 0, top))
        entries.push_back(DivisionLeaderboardEntry{
            {}, rival.id, rival.name, static_cast<std::int32_t>(rival.score), rival.characterIndex});
    DivisionLeaderboardEntry me{
        {}, turn.player.accountId(), turn.player.game().playerProfile.name, playerScore, 0};
    // The character comes from the first loadout; without one, or without a model in it, the id
    // stays 0.
    const auto& loadouts = turn.player.game().loadoutProfile.loadouts;
    if (!loadouts.empty() && loadouts.front().loadoutModel)
        me.characterId =
            DivisionLeaderboardEntry::GetIdForCharacterString(loadouts.front().loadoutModel->characterId);
    // The player goes after rivals of the same score.
    auto place =
        std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.score < playerScore; });
    // Inserting before the first lower score keeps the order only if the rivals come sorted from
    // highest to lowest. With rivals at 300, 200 and 100, a player with 200 becomes third; when no
    // rival is lower, the player goes last.
    entries.insert(place, me);
    return entries;
}

// Places count from 1, and -1 means that the account is not on the board.
std::int32_t PlaceOf(const std::vector<DivisionLeaderboardEntry>& board, const std::string& accountId) {
    for (std::size_t i = 0; i < board.size(); ++i)
        if (board[i]._id == accountId) return static_cast<std::int32_t>(i + 1);
    return -1;
}

// Puts the player into a division and closes a period that has ended.
void UpdateDivision(Turn& turn) {
    LeaderboardProfile& ranks = turn.player.game().leaderboardProfile;
    const engine::DateTime start = PeriodStart(turn);
    const std::int64_t startSeconds = UnixSeconds(start);
    const DivisionLeaderboardModel* current = Division(turn, ranks.divisionId);
    // Covers a new player as well as one whose division is no longer configured. Such a player is
    // placed in the lowest division without closing a period, so there is no reward and no
    // previous board. Without configured divisions nothing changes.
    if (!current) {
        current = LowestDivision(turn);
        if (!current) return;
        ranks.divisionId = current->divisionId;
        ranks.divisionLeaderboardId = BoardId(*current, start);
        ranks.divisionLeaderboardStartDate = startSeconds;
        ranks.divisionNameCache = current->name;
        return;
    }
    // Makes repeated calls within a period harmless, so the handlers can call this first. After
    // several missed periods only one closing takes place: one reward at most and one step up or
    // down, because the stored start then jumps to the current period.
    if (ranks.divisionLeaderboardStartDate >= startSeconds && !ranks.divisionLeaderboardId.empty()) return;

    // The final board has to be built while the profile still holds the old board id, division and
    // score, which are overwritten below.
    const std::vector<DivisionLeaderboardEntry> board =
        Board(turn, ranks.divisionLeaderboardId, ranks.divisionId, ranks.divisionCurrentScore);
    const std::int32_t place = PlaceOf(board, turn.player.accountId());
    const std::string bundle = current->GetRewardBundleId(place);
    // A place without a bundle, or with one the rewards do not know, sends no message, but the
    // period is still closed.
    if (!bundle.empty() && turn.rewards.Knows(bundle)) {
        Message reward = Inbox::NewMessage(turn, turn.player.accountId(), "Divisions");
        reward.templateId = "INBOX_DIVISION_REWARD";
        reward.tags = {std::to_string(current->divisionId), std::to_string(place)};
        reward.attachments = {bundle};
        reward.type = "DivisionRewards";
        Inbox::Deliver(turn.player, reward);
    }
    const DivisionLeaderboardModel* next = current;
    const std::int32_t size = static_cast<std::int32_t>(board.size());
    // Promotion is tested first, so on a small board where the two bands overlap the player moves
    // up. On a board of 30 with a demotionCount of 5, places 26 to 30 move down. Where there is no
    // division above or below, `next` stays the current one.
    if (place >= 1 && place <= current->promotionCount) {
        if (const DivisionLeaderboardModel* up = Division(turn, current->divisionId + 1)) next = up;
    } else if (place > size - current->demotionCount) {
        if (const DivisionLeaderboardModel* down = Division(turn, current->divisionId - 1)) next = down;
    }
    // The score is put aside because the profile's own score goes back to 0 below, and
    // PreviousBoard needs it to build the closed board again. The previous ids must likewise be
    // saved before the new ones replace them.
    turn.player.Side("division")["previousScore"] = ranks.divisionCurrentScore;
    ranks.divisionPreviousId = ranks.divisionId;
    ranks.divisionPreviousLeaderboardId = ranks.divisionLeaderboardId;
    // The unlock time changes only on a promotion; staying or moving down keeps the old one.
    if (next->divisionId > current->divisionId) ranks.divisionUnlockedTime = startSeconds;
    ranks.divisionId = next->divisionId;
    ranks.divisionLeaderboardId = BoardId(*next, start);
    ranks.divisionLeaderboardStartDate = startSeconds;
    ranks.divisionNameCache = next->name;
    ranks.divisionCurrentScore = 0;
    ranks.divisionResultPresented = false;
}

ApiReply CurrentBoard(Turn& turn) {
    // Closes an ended period first, so that the board and the profile copy both belong to the
    // current one.
    UpdateDivision(turn);
    const LeaderboardProfile& ranks = turn.player.game().leaderboardProfile;
    DivisionLeaderboardResult result;
    result.userProfile = ProfileCopy(turn.player);
    if (!ranks.divisionLeaderboardId.empty())
        result.divisionLeaderboard =
            Board(turn, ranks.divisionLeaderboardId, ranks.divisionId, ranks.divisionCurrentScore);
    return Reply(result);
}

ApiReply PreviousBoard(Turn& turn) {
    UpdateDivision(turn);
    const LeaderboardProfile& ranks = turn.player.game().leaderboardProfile;
    DivisionLeaderboardResult result;
    result.userProfile = ProfileCopy(turn.player);
    // The closed board is not stored but built again from its id, its division and the score put
    // aside at closing. The id is empty until a first period has closed, and the board is then
    // left empty.
    if (!ranks.divisionPreviousLeaderboardId.empty()) {
        const std::int32_t score = turn.player.Side("division").value("previousScore", 0);
        result.divisionLeaderboard =
            Board(turn, ranks.divisionPreviousLeaderboardId, ranks.divisionPreviousId, score);
    }
    return Reply(result);
}

ApiReply GlobalBoard(Turn& turn) {
    GlobalLeaderboardResult result;
    const std::int64_t score =
        std::max<std::int64_t>(turn.player.game().leaderboardProfile.globalCurrentScore, 0);
    const std::vector<Opponents::Rival> leaders =
        Opponents::Rivals("global-leaders", kTopRanks, 20000, 60000);
    auto entry = [&](const std::string& id, const std::string& name, std::int32_t character,
                     std::int64_t points, std::int64_t rank) {
        GenericLeaderboardEntry e;
        e._id = id;
        e.name = name;
        e.characterId = character;
        e.score = points;
        e.rank = rank;
        e.lastUpdated = turn.nowSeconds;
        return e;
    };
    const std::int64_t lowestLeader = leaders.back().score;
    // Among the leaders, only higher scores are counted, so a tie gives the player the better
    // place. Below them, with a tenth leader at 20000, a score of 19950 gives 10 + 1 + 50 / 10 =
    // 16, and 19999 gives 11.
    const std::int64_t myRank = score >= lowestLeader
                                    ? 1 + std::count_if(leaders.begin(), leaders.end(),
                                                        [&](const auto& r) { return r.score > score; })
                                    : kTopRanks + 1 + (lowestLeader - score) / 10;
    std::int64_t rank = 1;
    for (const Opponents::Rival& leader : leaders) {
        // The player is slipped in before the leader whose place he takes, and the leaders after
        // him move down by one. The check for more than ten then drops the last leader. A player
        // ranked below ten never matches, and the ten leaders fill the list.
        if (rank == myRank)
            result.topRanks.push_back(
                entry(turn.player.accountId(), turn.player.game().playerProfile.name, 0, score, rank++));
        if (rank > kTopRanks) break;
        result.topRanks.push_back(entry(leader.id, leader.name, leader.characterIndex, leader.score, rank++));
    }
    // Ten points a place: the places above score a little more than the player, those below a little less.
    const std::vector<Opponents::Rival> neighbours =
        Opponents::Rivals("global-around-" + std::to_string(myRank), 2 * kAroundMe, 0, 9);
    std::size_t next = 0;
    for (std::int64_t step = -kAroundMe; step <= kAroundMe; ++step) {
        const std::int64_t at = myRank + step;
        // Places above the first do not exist: a player at rank 1 sees only himself and the two
        // below.
        if (at < 1) continue;
        if (step == 0) {
            result.aroundMe.push_back(
                entry(turn.player.accountId(), turn.player.game().playerProfile.name, 0, score, at));
            continue;
        }
        // `next` moves only when a rival is shown, so skipped places use none. Four are made and
        // at most four are needed.
        const Opponents::Rival& other = neighbours[next++];
        // For a score of 19950 and an offset of 4, the rival one place above gets 19950 + 10 - 4 =
        // 19956 and the one below 19950 - 10 + 4 = 19944. Offsets from 0 to 9 keep the rivals
        // above strictly higher; those below stop at 0.
        const std::int64_t points = step < 0 ? score - 10 * step - other.score
                                             : std::max<std::int64_t>(score - 10 * step + other.score, 0);
        result.aroundMe.push_back(entry(other.id, other.name, other.characterIndex, points, at));
    }
    return Reply(result);
}

}  // namespace

// Registers the five division and global-rank paths. Their requests carry no data, hence
// EmptyRequest, and the handlers keep a reference to the server, which must outlive them.
void RegisterDivisions(Server& server) {
    server.Handle("POST", "/game/get-division-leaderboard", [&server](const ApiRequest& request) {
        return WithPlayer<EmptyRequest>(server, request,
                                        [](Turn& turn, EmptyRequest&) { return CurrentBoard(turn); });
    });
    server.Handle("POST", "/game/get-previous-division-leaderboard", [&server](const ApiRequest& request) {
        return WithPlayer<EmptyRequest>(server, request,
                                        [](Turn& turn, EmptyRequest&) { return PreviousBoard(turn); });
    });
    server.Handle("POST", "/game/get-division-entry", [&server](const ApiRequest& request) {
        return WithPlayer<EmptyRequest>(server, request, [](Turn& turn, EmptyRequest&) {
            UpdateDivision(turn);
            const LeaderboardProfile& ranks = turn.player.game().leaderboardProfile;
            // Builds the whole board to find one entry, since the player's place among the rivals
            // is not stored. The match is by account id, which Board gives to the player's own
            // entry.
            for (const DivisionLeaderboardEntry& entry :
                 Board(turn, ranks.divisionLeaderboardId, ranks.divisionId, ranks.divisionCurrentScore))
                if (entry._id == turn.player.accountId()) return Reply(entry);
            return Refuse(CustomResultCode::MissingDbEntry, "The player is in no division");
        });
    });
    server.Handle("POST", "/game/mark-division-result-presented", [&server](const ApiRequest& request) {
        return WithPlayer<EmptyRequest>(server, request, [](Turn& turn, EmptyRequest&) {
            // Must come before the flag is set: closing a period sets the flag to false, and in
            // the other order that would undo this request.
            UpdateDivision(turn);
            turn.player.game().leaderboardProfile.divisionResultPresented = true;
            return Reply(turn.player.profile);
        });
    });
    server.Handle("POST", "/game/get-global-leaderboard", [&server](const ApiRequest& request) {
        return WithPlayer<EmptyRequest>(server, request,
                                        [](Turn& turn, EmptyRequest&) { return GlobalBoard(turn); });
    });
}

}  // namespace standin::routes
