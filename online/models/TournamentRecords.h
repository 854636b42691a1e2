#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/OrderedMap.h"
#include "engine/text/DateTime.h"
#include "online/json/Json.h"
#include "online/models/MatchRecords.h"
#include "online/models/WireBases.h"

// Tournaments: timed events of rounds in which players are grouped and play a limited number of matches. The
// definitions as published, the player's progress, and the bodies of the tournament endpoints. Dates of the
// tournament and round records are Unix times in whole seconds.

namespace Online::Server::Models {

struct UserProfile;

enum class BotProfileType : std::int32_t {
    None = 0,
    Competitive = 1,
    Average = 2,
    Bad = 3,
};

struct TournamentConsts {
    static constexpr std::int32_t minimumPromotionZoneCount = 10;
};

struct BotProfile {
    std::int32_t Percentage = 0;  // "p"
    std::int32_t MinPoints = 0;   // "min"
    std::int32_t MaxPoints = 0;   // "max"

    static const json::Schema& JsonSchema();
};

struct TournamentBotConfig {
    static constexpr std::string_view PercentToFillFieldName = "pf";

    bool Enabled = false;                                     // "e"
    std::int32_t PercentToFill = 0;                           // "pf"
    std::int32_t RampUpTime = 0;                              // "ru"
    engine::OrderedMap<std::string, BotProfile> BotProfiles;  // "ps"

    static const json::Schema& JsonSchema();
};

struct TournamentRound {
    static constexpr std::string_view IdFieldName = "id";
    static constexpr std::string_view TournamentIdFieldName = "t";
    static constexpr std::string_view EnabledFieldName = "e";

    std::string id;                                   // "id"
    std::string tournamentId;                         // "t"
    bool enabled = false;                             // "e"
    std::int64_t createdAt = 0;                       // "ca"
    std::string userFriendlyName;                     // "n"
    std::string loserRewardId;                        // "lrid"
    std::string winnerRewardId;                       // "wrid"
    std::int32_t order = 0;                           // "o"
    std::int64_t startDate = 0;                       // "sd"
    std::int64_t endDate = 0;                         // "ed"
    std::int64_t groupCapacity = 0;                   // "gc"
    std::int32_t matches = 0;                         // "m"; above 9998 means no limit
    std::optional<std::int32_t> maxDurationAfterEnd;  // "mde"

    static const json::Schema& JsonSchema();
};

// One tournament as published.
struct Tournament {
    static constexpr std::int32_t paddingInMinutes = 3;

    static constexpr std::string_view NameFieldName = "n";
    static constexpr std::string_view EnabledFieldName = "e";
    static constexpr std::string_view ArchivedFieldName = "a";
    static constexpr std::string_view UpdatedAtFieldName = "ua";
    static constexpr std::string_view DescriptionFieldName = "d";
    static constexpr std::string_view StartDateFieldName = "sd";
    static constexpr std::string_view EndDateFieldName = "ed";
    static constexpr std::string_view RegistrationStartDateFieldName = "rs";
    static constexpr std::string_view RegistrationEndDateFieldName = "re";
    static constexpr std::string_view RoundsFieldName = "r";
    static constexpr std::string_view CurrentRoundFieldName = "cr";
    static constexpr std::string_view RewardsFieldName = "rw";
    static constexpr std::string_view RewardBottomFieldName = "rwb";

    std::string id;                                  // "id"
    std::string name;                                // "n"
    bool enabled = false;                            // "e"
    bool archived = false;                           // "a"
    std::int64_t createdAt = 0;                      // "ca"
    std::optional<std::int64_t> updatedAt;           // "ua"
    std::string description;                         // "d"
    std::int64_t startDate = 0;                      // "sd"
    std::int64_t endDate = 0;                        // "ed"
    std::int64_t registrationStartDate = 0;          // "rs"
    std::int64_t registrationEndDate = 0;            // "re"
    std::vector<TournamentRound> rounds;             // "r", in play order
    std::int32_t currentRound = 0;                   // "cr", index into rounds
    std::vector<std::string> rewards;                // "rw"
    std::string rewardBottom;                        // "rwb"
    std::int32_t entryFee = 0;                       // "ef", coins per match
    std::int32_t joinTicket = 0;                     // "jt"; 0 or less: joining costs joinFee coins
    std::int32_t joinFee = 0;                        // "jf"
    std::int32_t replayFee = 0;                      // "rf"
    std::int32_t replayGems = 0;                     // "rg"
    std::int32_t minLevel = 0;                       // "ml"
    std::int32_t arenaId = 1;                        // "aid"
    std::int32_t version = 1;                        // "v"; above 1 needs a newer client
    std::shared_ptr<TournamentBotConfig> botConfig;  // "bc"

    static const json::Schema& JsonSchema();
};

// The group the player was placed in for one round.
struct TournamentRoundGroup {
    static constexpr std::string_view RoundIdFieldName = "r";
    static constexpr std::string_view LeagueIdFieldName = "le";
    static constexpr std::string_view EnabledFieldName = "e";
    static constexpr std::string_view CountFieldName = "co";
    static constexpr std::string_view CapacityFieldName = "cap";
    static constexpr std::string_view AvailableCapacityFieldName = "ac";

    std::string id;                      // "id"
    std::string tournamentId;            // "t"
    std::string roundId;                 // "r"
    std::string leaderboardId;           // "l"
    std::string leagueId;                // "le"
    std::int64_t createdAt = 0;          // "ca"
    bool enabled = false;                // "e"
    std::int64_t count = 0;              // "co"
    std::int64_t capacity = 0;           // "cap"
    std::int64_t availableCapacity = 0;  // "ac"
    std::int32_t botCount = 0;           // "bc"
    std::vector<std::string> tags;       // "tg"
    bool botsEnabled = false;            // "be"

    static const json::Schema& JsonSchema();
};

// The player's current tournament match.
struct TournamentMatch : OnlineResultCommon {
    static constexpr std::string_view GroupIdFieldName = "g";
    static constexpr std::string_view RoundIdFieldName = "r";
    static constexpr std::string_view TournamentIdFieldName = "t";
    static constexpr std::string_view Player1FieldName = "p1";
    static constexpr std::string_view Player2FieldName = "p2";
    static constexpr std::string_view Player1PointsScoredFieldName = "ps";
    static constexpr std::string_view Player1PointsConcededFieldName = "pc";
    static constexpr std::string_view StatusFieldName = "s";
    static constexpr std::string_view StartedAtFieldName = "sa";
    static constexpr std::string_view EndedAtFieldName = "ea";
    static constexpr std::string_view ExpiresAtFieldName = "ex";
    static constexpr std::string_view MatchInfoFieldName = "mi";
    static constexpr std::string_view ForfeitedFieldName = "f";

    std::string id;                                // "id"
    std::string groupId;                           // "g"
    std::string roundId;                           // "r"
    std::string tournamentId;                      // "t"
    std::string player1;                           // "p1"
    std::string player2;                           // "p2"
    std::int32_t pointsScored = 0;                 // "ps"
    std::int32_t pointsConceded = 0;               // "pc"
    MatchStatus status{};                          // "s"
    engine::DateTime startedAt;                    // "sa"
    std::optional<engine::DateTime> endedAt;       // "ea"
    std::optional<engine::DateTime> expiresAt;     // "ex"
    std::shared_ptr<FindMatchResponse> matchInfo;  // "mi", the opponent to play
    bool forfeited = false;                        // "f"

    static const json::Schema& JsonSchema();
};

// The report of one tournament match; -1 scores and shots for a forfeit.
struct TournamentMatchEnd : OnlineRequestCommon {
    std::optional<std::string> tournamentId;  // "id", required
    std::int32_t pointsScored = 0;            // "s", required
    std::int32_t pointsConceded = 0;          // "c", required
    std::int32_t shots = 5;                   // "sh", present; at most 5
    std::shared_ptr<MatchData> metadata;      // "mtd"; none when the round had already ended

    static const json::Schema& JsonSchema();
};

struct TournamentIdRequest : OnlineRequestCommon {
    std::optional<std::string> tournamentId;  // "id", required

    static const json::Schema& JsonSchema();
};

struct RoundIdRequest : OnlineRequestCommon {
    std::optional<std::string> roundId;  // "id", required

    static const json::Schema& JsonSchema();
};

struct GroupIdRequest : OnlineRequestCommon {
    std::optional<std::string> groupId;  // "id", required

    static const json::Schema& JsonSchema();
};

// The reply of "/server/get-active-tournaments".
struct Tournaments : OnlineResultCommon {
    std::vector<Tournament> tournaments;  // "t"

    static const json::Schema& JsonSchema();
};

// Lists and storage models of the backend; the client declares them and never receives them.

struct TournamentMatches : OnlineResultCommon {
    std::vector<TournamentMatch> matches;  // "m"

    static const json::Schema& JsonSchema();
};

struct TournamentRoundGroups : OnlineResultCommon {
    std::vector<TournamentRoundGroup> groups;  // "b"

    static const json::Schema& JsonSchema();
};

struct TournamentRounds : OnlineResultCommon {
    std::vector<TournamentRound> rounds;  // "r"

    static const json::Schema& JsonSchema();
};

struct TournamentClientStats {
    static const json::Schema& JsonSchema();
};

struct GroupBotConfig {
    static const json::Schema& JsonSchema();
};

struct TournamentUserByGroupRound {
    static constexpr std::string_view UserIdFieldName = "uid";
    static constexpr std::string_view GroupIdFieldName = "gid";
    static constexpr std::string_view RoundIdFieldName = "rid";
    static constexpr std::string_view IsBotFieldName = "b";

    std::string id;                       // "id"
    std::string userId;                   // "uid"
    std::string groupId;                  // "gid"
    std::string roundId;                  // "rid"
    bool isBot = false;                   // "b"
    BotProfileType BotType{};             // never on the wire
    std::int32_t createdAtTimestamp = 0;  // "ca"

    static const json::Schema& JsonSchema();
};

struct TournamentUserByRound {
    static constexpr std::string_view RoundIdFieldName = "r";
    static constexpr std::string_view UserIdFieldName = "u";
    static constexpr std::string_view TournamentIdFieldName = "t";

    std::string id;              // "id"
    std::string roundId;         // "r"
    std::string userId;          // "u"
    std::string tournamentId;    // "t"
    std::int64_t createdAt = 0;  // "ca"

    static const json::Schema& JsonSchema();
};

}  // namespace Online::Server::Models

namespace Online::Server {

struct UserTournamentRoundInfo {
    std::shared_ptr<Models::TournamentRound> round;       // "r"
    std::shared_ptr<Models::TournamentRoundGroup> group;  // "g"; none: the player is not in the round
    std::int64_t matchesCount = 0;                        // "m", played in the round
    std::int64_t maxMatches = 0;                          // "mm"
    std::int64_t promotableCount = 0;                     // "p"

    static const json::Schema& JsonSchema();
};

struct UserTournamentInfo {
    std::shared_ptr<Models::Tournament> tournament;         // "t"
    std::vector<UserTournamentRoundInfo> rounds;            // "rs", one per round, in round order
    std::shared_ptr<Models::TournamentMatch> currentMatch;  // "m"; none: no match is waiting

    static const json::Schema& JsonSchema();
};

// The reply of every tournament endpoint that concerns the player.
struct UserTournamentsInfo : OnlineResultCommon {
    engine::OrderedMap<std::string, UserTournamentInfo> tournaments;  // "ts", by tournament id
    std::shared_ptr<Models::UserProfile> userProfile;                 // "up"

    static const json::Schema& JsonSchema();
};

}  // namespace Online::Server
