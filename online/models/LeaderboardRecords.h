#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/OrderedMap.h"
#include "engine/text/DateTime.h"
#include "online/json/Json.h"
#include "online/models/WireBases.h"

// Divisions (tiers of leaderboards that run in periods), the global ranking, tournament leaderboards, and the
// league and season records that only the backend's storage uses.

namespace Online::Server::Models {

struct UserProfile;
struct LeagueDefinitionModel;

// One band of places and the bundle it earns.
struct LeaderboardRewardModel {
    std::int32_t startPosition = 0;  // "lsp", first place of the band, counted from 1
    std::int32_t endPosition = 0;    // "lep", last place, inclusive
    std::string rewardBundle;        // "lrb"

    static const json::Schema& JsonSchema();
};

// One division of the configuration.
struct DivisionLeaderboardModel {
    std::string id;                               // "id"
    std::int32_t divisionId = 0;                  // "d"
    std::string name;                             // "n"
    std::int32_t promotionCount = 20;             // "pc"
    std::int32_t demotionCount = 20;              // "dc"
    std::vector<LeaderboardRewardModel> rewards;  // "r"

    // The bundle of the first band (in list order) that holds the place; empty when none does.
    std::string GetRewardBundleId(std::int32_t position) const;

    static const json::Schema& JsonSchema();
};

// The "ldbc" section of the game configuration.
struct LeaderboardConfig {
    engine::OrderedMap<std::int32_t, DivisionLeaderboardModel> divisionLeaderboardModels;  // "dlm"

    static const json::Schema& JsonSchema();
};

// The player's standing, a part of the game profile.
struct LeaderboardProfile {
    std::int32_t divisionId = 0;                    // "did"
    std::int32_t divisionCurrentScore = 0;          // "dcs"
    std::string divisionLeaderboardId;              // "dlid"
    std::int32_t divisionPreviousId = 0;            // "dpid"
    std::string divisionPreviousLeaderboardId;      // "dplid"
    std::int64_t divisionLeaderboardStartDate = 0;  // "dlsd"
    std::string divisionNameCache;                  // "dn"
    std::int32_t divisionCharacter = 0;             // "cc"
    bool divisionResultPresented = false;           // "drp"
    std::int64_t divisionUnlockedTime = 0;          // "dut"
    std::string globalNameCache;                    // "gn"
    std::int64_t globalCurrentScore = -1;           // "gcs"
    std::int32_t globalCharacterId = 0;             // "gc"
    std::int64_t lastUpdated = 0;                   // "lu"

    static const json::Schema& JsonSchema();
};

struct GroupProfile {
    std::string groupId;          // "g"
    std::string previousGroupId;  // "pg"

    static const json::Schema& JsonSchema();
};

// One row of a division leaderboard; also the reply of "/game/get-division-entry".
struct DivisionLeaderboardEntry : OnlineResultCommon {
    static constexpr std::string_view MainIdName = "_id";
    static constexpr std::string_view NameFieldName = "n";
    static constexpr std::string_view ScoreFieldName = "s";
    static constexpr std::string_view CharacterFieldName = "c";

    // Rows carry the character as an index into this table.
    static constexpr std::array<std::string_view, 14> characterIds{
        "Male_Human",       "Female_Human",    "Fox_Hybrid",      "Granny_Human",     "Dark_Fox_Hybrid",
        "Knight_Human",     "Fenn_Holt_Human", "Sumo_Kobb_Human", "Dario_Vell_Human", "Blocky_Bob",
        "Mrchicken_Hybrid", "Enisa_Human",     "Lars_Human",      "Salma_Human"};

    std::string _id;               // "_id", the player's account id
    std::string name;              // "n"
    std::int32_t score = 0;        // "s"
    std::int32_t characterId = 0;  // "c"

    // The first id for an index outside the table.
    static std::string GetCharacterStringForIndex(std::int32_t index);
    // 0 for an id that is not in the table.
    static std::int32_t GetIdForCharacterString(std::string_view charString);

    static const json::Schema& JsonSchema();
};

struct DivisionLeaderboardHeader {
    static constexpr std::string_view MainIdName = "_id";
    static constexpr std::string_view DivisionIdFieldName = "d";
    static constexpr std::string_view CountFieldName = "c";

    std::string _id;              // "_id"
    std::int32_t divisionId = 0;  // "d"
    std::int32_t count = 0;       // "c"

    static const json::Schema& JsonSchema();
};

// One row of the global ranking.
struct GenericLeaderboardEntry : OnlineResultCommon {
    static constexpr std::string_view MainIdName = "_id";
    static constexpr std::string_view NameFieldName = "n";
    static constexpr std::string_view CharacterFieldName = "c";
    static constexpr std::string_view ScoreFieldName = "s";
    static constexpr std::string_view RankFieldName = "r";
    static constexpr std::string_view LastUpdatedFieldName = "lu";

    std::string _id;               // "_id"
    std::string name;              // "n"
    std::int32_t characterId = 0;  // "c"
    std::int64_t score = 0;        // "s"
    std::int64_t rank = 0;         // "r", from 1
    std::int64_t lastUpdated = 0;  // "lu"

    static const json::Schema& JsonSchema();
};

struct LeaderboardSimpleEntry : OnlineResultCommon {
    static constexpr std::string_view NameFieldName = "n";
    static constexpr std::string_view ScoreFieldName = "s";

    std::string name;        // "n"
    std::int64_t score = 0;  // "s"

    static const json::Schema& JsonSchema();
};

// The reply of "/core/get-player-tournament-leaderboard-all".
struct LeaderboardSimpleResult : OnlineResultCommon {
    std::vector<LeaderboardSimpleEntry> entries;  // "le", in place order
    std::int32_t playerEntryIndex = 0;            // "me"

    static const json::Schema& JsonSchema();
};

struct Leaderboard : OnlineResultCommon {
    std::string id;                             // "id"
    std::optional<engine::DateTime> endDate;    // never on the wire
    std::optional<std::int64_t> endsInSeconds;  // "eis"

    static const json::Schema& JsonSchema();
};

struct LeaderboardEntry : OnlineResultCommon {
    static constexpr std::string_view LeaderboardIdFieldName = "l";
    static constexpr std::string_view PlayerIdFieldName = "p";
    static constexpr std::string_view NameFieldName = "n";
    static constexpr std::string_view ScoreFieldName = "s";
    static constexpr std::string_view CreatedAtFieldName = "ca";
    static constexpr std::string_view UpdatedAtFieldName = "ua";
    static constexpr std::string_view RankFieldName = "r";

    std::string id;                         // "id"
    std::string leaderboardId;              // "l"
    std::string azureId;                    // "p"
    std::string name;                       // "n"
    std::int64_t score = 0;                 // "s"
    std::int64_t createdAt = 0;             // "ca"
    std::optional<std::int64_t> updatedAt;  // "ua"
    std::int32_t rank = 0;                  // "r"
    bool IsBot = false;                     // "b"

    static const json::Schema& JsonSchema();
};

// The league leaderboard that the match reply once carried.
struct LeaderboardEntriesResult : OnlineResultCommon {
    std::vector<LeaderboardEntry> entries;          // "le"
    std::shared_ptr<Leaderboard> leaderboardModel;  // "lm"

    static const json::Schema& JsonSchema();
};

// Storage and administration records of the backend; no endpoint of the game carries them.

struct PeekLeaderboardEntry : OnlineResultCommon {
    std::shared_ptr<LeaderboardEntry> entry;  // "e"
    bool found = false;                       // "f"

    static const json::Schema& JsonSchema();
};

struct LeaderboardCount : OnlineResultCommon {
    std::int64_t count = 0;  // "c"

    static const json::Schema& JsonSchema();
};

struct LeaderboardResolveLeaguesResult : OnlineResultCommon {
    std::int64_t entriesCount = 0;   // "e"
    std::int64_t resolvedCount = 0;  // "r"

    static const json::Schema& JsonSchema();
};

struct ResetLeaderboardResponse : OnlineResultCommon {
    std::int64_t deletedCount = 0;  // "c"

    static const json::Schema& JsonSchema();
};

struct AddScoreRequest : OnlineRequestCommon {
    std::int32_t scoreToAdd = 0;  // "s"

    static const json::Schema& JsonSchema();
};

struct GlobalLeaderboardSetPlayerRequest : OnlineRequestCommon {
    std::int64_t score = 0;  // "s", required

    static const json::Schema& JsonSchema();
};

struct SetPlayerLeaderboardScoreRequest : OnlineRequestCommon {
    std::int64_t score = 0;  // "s", required

    static const json::Schema& JsonSchema();
};

struct IncPlayerLeaderboardScoreRequest : OnlineRequestCommon {
    std::int64_t scoreToInc = 0;  // "s", required

    static const json::Schema& JsonSchema();
};

struct DecPlayerLeaderboardScoreRequest : OnlineRequestCommon {
    std::int64_t scoreToDec = 0;  // "s"

    static const json::Schema& JsonSchema();
};

struct ResetLeaderboardRequest : OnlineRequestCommon {
    static constexpr std::string_view LeaderboardIdFieldName = "l";
    static constexpr std::string_view ExpirationFieldName = "e";

    std::string id;                            // "id"
    std::optional<std::string> leaderboardId;  // "l", required
    engine::DateTime expiration;               // "e", required

    static const json::Schema& JsonSchema();
};

struct ResolveLeaguesForLeaderboardRequest : OnlineRequestCommon {
    std::optional<std::string> leaderboardId;  // "l", required

    static const json::Schema& JsonSchema();
};

struct Leaderboards : OnlineResultCommon {
    std::vector<Leaderboard> leaderboards;  // "l"

    static const json::Schema& JsonSchema();
};

struct League : OnlineResultCommon {
    std::string id;             // "id"
    std::string name;           // "n"
    std::int32_t minSkill = 0;  // "mis"
    std::int32_t maxSkill = 0;  // "mas"

    static const json::Schema& JsonSchema();
};

// Held through pointers so that this header stays free of the league configuration records.
struct Leagues : OnlineResultCommon {
    std::vector<std::shared_ptr<LeagueDefinitionModel>> leagues;  // "ls"

    static const json::Schema& JsonSchema();
};

struct SeasonModel {
    std::string id;             // "id"
    std::string name;           // "n"
    std::string description;    // "d"
    std::int64_t startsIn = 0;  // "s"
    std::int64_t endsIn = 0;    // "e"
    std::string reward;         // "r"

    static const json::Schema& JsonSchema();
};

struct LeaguesInitData : OnlineResultCommon {
    std::shared_ptr<SeasonModel> selectedSeason;        // "s"
    std::shared_ptr<LeagueDefinitionModel> userLeague;  // "l"
    std::shared_ptr<Leaderboard> groupLeaderboard;      // "gl"

    static const json::Schema& JsonSchema();
};

struct GroupEntry {
    std::string id;              // "id"
    std::string leaderboard_id;  // "lid"
    std::string player_id;       // "pid"

    static const json::Schema& JsonSchema();
};

struct LeagueEntry {
    std::string id;  // "id"
    static const json::Schema& JsonSchema();
};

struct PlayerEntry {
    std::string id;  // "id"
    static const json::Schema& JsonSchema();
};

struct RewardEntry {
    std::string id;  // "id"
    static const json::Schema& JsonSchema();
};

struct RewardItemEntry {
    std::string id;  // "id"
    static const json::Schema& JsonSchema();
};

struct SeasonEntry {
    std::string id;  // "id"
    static const json::Schema& JsonSchema();
};

struct SeasonRewardEntry {
    std::string id;  // "id"
    static const json::Schema& JsonSchema();
};

}  // namespace Online::Server::Models

namespace Leaderboards {

// The reply of both division leaderboard endpoints.
struct DivisionLeaderboardResult : OnlineResultCommon {
    std::shared_ptr<Online::Server::Models::UserProfile> userProfile;  // "up"
    std::vector<Online::Server::Models::DivisionLeaderboardEntry>
        divisionLeaderboard;  // "dl", first place first

    static const json::Schema& JsonSchema();
};

// The reply of "/game/get-global-leaderboard".
struct GlobalLeaderboardResult : OnlineResultCommon {
    std::vector<Online::Server::Models::GenericLeaderboardEntry> topRanks;  // "tr"
    std::vector<Online::Server::Models::GenericLeaderboardEntry> aroundMe;  // "am"

    static const json::Schema& JsonSchema();
};

struct LeaderboardPointsRequest : OnlineRequestCommon {
    std::int32_t points = 0;  // "lp"

    static const json::Schema& JsonSchema();
};

}  // namespace Leaderboards
