#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/DateTime.h"
#include "online/json/Json.h"
#include "online/models/CharacterRecords.h"
#include "online/models/CommonRecords.h"
#include "online/models/GameModeType.h"
#include "online/models/LeaderboardRecords.h"
#include "online/models/WireBases.h"

// One free-kick match between the client and the backend: the opponent from "/game/find-match", the bot's
// recorded playstyle, and the report of a finished or forfeited match.

namespace Online::Server::Models {

struct PlayerProfile;
struct GameProfile;
struct BotModel;
struct BundleModel;

// Travels as a number; no member has 0 or 8.
enum class ShotResult : std::int32_t {
    AmazingGoal = 1,
    Goal = 2,
    Miss = 3,
    WallHit = 4,
    OffTheCrossbar = 5,
    GoalkeeperCatched = 6,
    GoalkeeperDeflected = 7,
    OffThePost = 9,
    TimeOut = 100,
};

struct ShotResultExtensions {
    static bool IsGoal(ShotResult result) {
        return result == ShotResult::AmazingGoal || result == ShotResult::Goal;
    }
};

enum class MatchStatus : std::int32_t {
    InProgress = 0,
    Ended = 1,
};

// The key of a kick position.
struct ShotPositionIdentifier {
    std::int32_t Distance = 0;   // "dist", whole metres to the goal
    std::int32_t Angle = 0;      // "ang", whole degrees, signed
    std::int32_t WallCount = 0;  // "wc", players in the wall

    friend bool operator==(const ShotPositionIdentifier&, const ShotPositionIdentifier&) = default;

    // sign(Angle) * (Angle % 180 + 256 * Distance + 8192 * WallCount - 3584), wrapping at 32 bits; every key
    // with Angle 0 hashes to 0.
    std::int32_t GetHashCode() const;

    static const json::Schema& JsonSchema();
};

// One weighted aim cell of the grid in front of the goal.
struct AnchorData {
    std::int32_t Row = 0;     // "r"
    std::int32_t Column = 0;  // "c"
    float weight = 0.0f;      // "w"

    static const json::Schema& JsonSchema();
};

// An aim history over the aim cells.
struct AccuracyData {
    std::vector<AnchorData> anchors;  // "a"

    static const json::Schema& JsonSchema();
};

// The aggregate of all recorded shots from one kick position.
struct ShotAggregatedData {
    float swipeAverageSpeed = 0.0f;            // "ss"
    float swipeCurvetureAverageFactor = 0.0f;  // "scf"
    std::int32_t aggragatedCount = 0;          // "aggc"
    std::vector<AnchorData> anchors;           // "anch"

    static const json::Schema& JsonSchema();
};

struct ShotServerData {
    ShotPositionIdentifier positionIdentifier;           // "id"
    std::shared_ptr<ShotAggregatedData> aggregatedData;  // "aggd"

    static const json::Schema& JsonSchema();
};

// What the backend aggregated from a real player's shots; the bot aims like that player.
struct CharacterPlaystyleProfile : OnlineResultCommon {
    // The scale of the averages here and of the goalkeeper values in MatchData.
    static constexpr std::int32_t averageNormalizedFactor = 10000;
    static constexpr std::int32_t matchesForGkAverage = 10;

    std::string azure_id;                                             // "aid"
    std::vector<ShotServerData> playstyleShotEntries;                 // "nsl", one per kick-position key
    std::int32_t matchCount = 0;                                      // "cnt"
    std::int32_t ponderatedAverageGoalkeeperMinigameMinValue = 0;     // "agm_min"
    std::int32_t ponderatedAverageGoalkeeperMinigameMaxValue = 0;     // "agm_max"
    std::int32_t ponderatedAverageNewGoalkeeperMinigameMinValue = 0;  // "agm_n_min"
    std::int32_t ponderatedAverageNewGoalkeeperMinigameMaxValue = 0;  // "agm_n_max"

    static const json::Schema& JsonSchema();
};

// One shot of the local player as the client reports it.
struct ShotClientData {
    ShotPositionIdentifier positionIdentifier;  // "pid"
    float swipeSpeed = 0.0f;                    // "ss"
    float swipeCurvetureFactor = 0.0f;          // "scf", 0 without curve
    std::int32_t Row = 0;                       // "r", of the aim cell first targeted; 0 when none
    std::int32_t Column = 0;                    // "c"

    static const json::Schema& JsonSchema();
};

struct PlayerResult {
    std::string playerId;                            // "pid": account id, or the bot id for a bot
    std::optional<std::vector<bool>> strikeResults;  // "sr", one per kick; null in a forfeit report

    static const json::Schema& JsonSchema();
};

struct TurnStatistic {
    std::int32_t roundId = 0;       // "rid"
    ShotResult shotResult{};        // "sr"
    bool isWallRound = false;       // "iwr"
    std::int32_t shotPowerKmH = 0;  // "sp"

    static const json::Schema& JsonSchema();
};

struct MatchStatistics {
    std::string playerCharacterId;             // "pcid"
    std::string opponentCharacterId;           // "ocid"
    std::string arenaId;                       // "arid"
    std::string goalkeeperId;                  // "gkid"
    std::vector<TurnStatistic> playerTurns;    // "pt_l", in order
    std::vector<TurnStatistic> opponentTurns;  // "ot_l", in order; empty, never null

    static const json::Schema& JsonSchema();
};

// The report of one finished match.
struct MatchData {
    std::int32_t strikeCount = 0;                            // "sc", required; 3 in a forfeit report
    GameModeType gameModeType{};                             // "gmt", required
    std::optional<std::vector<PlayerResult>> playerResults;  // "pr", required: local player, then opponent
    std::shared_ptr<AccuracyData> localPlayerAcuracyData;    // "lpad", present, null in a forfeit report
    std::vector<ShotClientData> shotsHistory;                // "pls"
    std::int64_t playTimeSeconds = 0;                        // "pts"
    std::shared_ptr<MatchStatistics> matchStatistics;        // "mstat"
    std::int32_t gkSaveMinValue = 0;                         // "gkmin", fraction * 10000
    std::int32_t gkSaveMaxValue = 0;                         // "gkmax"
    std::int32_t gkSaveNewMinValue = 0;                      // "gknewmin"
    std::int32_t gkSaveNewMaxValue = 0;                      // "gknewmax"

    static const json::Schema& JsonSchema();
};

struct FindMatchRequest : OnlineRequestCommon {
    GameModeType gameModeType{};  // "gmt", required
    std::string leagueId;         // "lg"; empty for the intro match

    static const json::Schema& JsonSchema();
};

// The opponent of one match.
struct FindMatchResponse : OnlineResultCommon {
    std::string matchId;                                                   // "mid"
    GameModeType gameMode{};                                               // "gm"
    std::string leagueId;                                                  // "lg"
    std::string playerId;                                                  // "pid"
    std::shared_ptr<PlayerProfile> playerProfile;                          // "pp", a human opponent
    std::shared_ptr<CharacterSave> character;                              // "c", a human opponent
    std::vector<GearSave> gear;                                            // "g"
    std::shared_ptr<BotModel> botModel;                                    // "bm", a bot opponent
    std::int64_t opponentSkillRating = 0;                                  // "osr"
    std::shared_ptr<CharacterPlaystyleProfile> characterPlaystyleProfile;  // "cpp"
    std::shared_ptr<GameProfile> gameProfile;                              // "gp", replaces the cached one

    static const json::Schema& JsonSchema();
};

struct LeagueMatchFinishedRequest : EmptyRequestCommon {
    std::optional<std::string> matchId;   // "mid", required
    std::string leagueId;                 // "lid"
    bool win = false;                     // "w", required; true for a win or a draw
    std::shared_ptr<MatchData> metadata;  // "mtd", required

    static const json::Schema& JsonSchema();
};

struct ForfeitMatchRequest : LeagueMatchFinishedRequest {
    static const json::Schema& JsonSchema();
};

// What a match earned.
struct MatchResult {
    std::int64_t careerPoints = 0;             // "cp"
    std::vector<CurrencyValue> winCurrencies;  // "wc"
    std::int64_t leaguePoints = 0;             // "lp"
    std::int64_t ratingChange = 0;             // "rc"

    static const json::Schema& JsonSchema();
};

struct LeagueMatchFinishedResponse : EmptyResultCommon {
    std::shared_ptr<GameProfile> gameProfile;  // "gp"
    // The user-properties document as the server sent it.
    std::shared_ptr<nlohmann::ordered_json> userProperties;        // "up"
    std::shared_ptr<MatchResult> matchResult;                      // "mr"
    std::shared_ptr<BundleModel> bagBundleModel;                   // "bbm"
    std::shared_ptr<LeaderboardEntriesResult> leaderboardEntries;  // "ler"

    static const json::Schema& JsonSchema();
};

// A one-off match as the backend stores it.
struct QuickMatch {
    static constexpr std::string_view GameModeTypeFieldName = "t";
    static constexpr std::string_view Player1FieldName = "p1";
    static constexpr std::string_view Player2FieldName = "p2";
    static constexpr std::string_view Player2ProfileFieldName = "p2pp";
    static constexpr std::string_view Player2CharacterFieldName = "p2c";
    static constexpr std::string_view Player2GearFieldName = "p2g";
    static constexpr std::string_view Player1PointsScoredFieldName = "ps";
    static constexpr std::string_view Player1PointsConcededFieldName = "pc";
    static constexpr std::string_view StatusFieldName = "s";
    static constexpr std::string_view WinFieldName = "w";
    static constexpr std::string_view MetadataFieldName = "mtd";
    static constexpr std::string_view StartedAtFieldName = "sa";
    static constexpr std::string_view EndedAtFieldName = "ea";
    static constexpr std::string_view ExpiresAtFieldName = "ex";
    static constexpr std::string_view ForfeitedFieldName = "f";

    std::string id;                                   // "id"
    GameModeType gameModeType{};                      // "t"
    std::string player1;                              // "p1"
    std::string player2;                              // "p2", empty for a bot match
    std::shared_ptr<PlayerProfile> player2Profile;    // "p2pp"
    std::shared_ptr<CharacterSave> player2Character;  // "p2c"
    std::vector<GearSave> player2Gear;                // "p2g"
    std::int32_t pointsScored = 0;                    // "ps"
    std::int32_t pointsConceded = 0;                  // "pc"
    MatchStatus status{};                             // "s"
    bool win = false;                                 // "w"
    std::shared_ptr<MatchData> metadata;              // "mtd"
    engine::DateTime startedAt;                       // "sa"
    std::optional<engine::DateTime> endedAt;          // "ea"
    std::optional<engine::DateTime> expiresAt;        // "ex"
    bool forfeited = false;                           // "f"

    // Never expired without an expiry time.
    bool IsExpired() const;
    bool IsBot() const { return player2.empty(); }

    static const json::Schema& JsonSchema();
};

struct EventMatch : OnlineResultCommon {
    static constexpr std::string_view EventIdFieldName = "e";
    static constexpr std::string_view Player1FieldName = "p1";
    static constexpr std::string_view Player2FieldName = "p2";
    static constexpr std::string_view Player1PointsScoredFieldName = "ps";
    static constexpr std::string_view Player1PointsConcededFieldName = "pc";
    static constexpr std::string_view StatusFieldName = "s";

    std::string id;                             // "id"
    std::string eventId;                        // "e"
    std::string player1;                        // "p1"
    std::string player2;                        // "p2"
    std::int32_t pointsScored = 0;              // "ps"
    std::int32_t pointsConceded = 0;            // "pc"
    MatchStatus status{};                       // "s"
    engine::DateTime startedAt;                 // "sa"
    std::optional<engine::DateTime> endedAt;    // "ea"
    std::optional<engine::DateTime> expiresAt;  // "ex"

    static const json::Schema& JsonSchema();
};

struct FindMatchResponseWrapper : OnlineResultCommon {
    static constexpr std::string_view MatchFieldName = "m";
    static constexpr std::string_view IsNewFieldName = "n";

    std::shared_ptr<FindMatchResponse> match;  // "m"
    bool isNew = false;                        // "n"

    static const json::Schema& JsonSchema();
};

}  // namespace Online::Server::Models

template <>
struct std::hash<Online::Server::Models::ShotPositionIdentifier> {
    std::size_t operator()(const Online::Server::Models::ShotPositionIdentifier& key) const noexcept {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(key.GetHashCode()));
    }
};
