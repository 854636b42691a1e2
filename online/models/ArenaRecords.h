#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/OrderedMap.h"
#include "online/json/Json.h"
#include "online/models/BagRecords.h"
#include "online/models/CommonRecords.h"
#include "online/models/WireBases.h"

// Arenas, leagues and the career ladder of the configuration, the kick layouts per league, the player's arena
// and league progress, and the league completion reward exchange.

namespace Online::Server::Models {

struct GameProfile;      // ProfileRecords.h
struct CurrencyRewards;  // RequestRecords.h

// One arena as a league uses it.
struct ArenaDataModel {
    std::string arenaId;        // "aid"
    std::string name;           // "n"
    std::string goalKeeperId;   // "gkid"
    std::string environmentId;  // "envid": the 3D environment to load
    static const json::Schema& JsonSchema();
};

struct NewLeaguesDefinition {
    std::string leagueId;                   // "lid"
    std::string titleLocaleId;              // "tlid"
    std::string subTitleLocaleId;           // "sbtlid"
    std::vector<std::string> arenaIdsList;  // "aid_l"
    std::int32_t order = 0;                 // "o"
    std::int32_t pointsToUnlock = 0;        // "pto": compared with the highest career points
    std::int32_t minPoints = 0;             // "minp"
    std::int32_t maxPoints = 0;             // "maxp": reaching it makes the completion reward claimable
    std::int32_t pointsForWin = 0;          // "pfw"
    std::int32_t pointsForLoss = 0;         // "pfl"
    std::int32_t goldFee = 0;               // "gf"
    std::int32_t goldWin = 0;               // "gw"
    std::string completionRewardId;         // "crwdid": a bundle id
    std::string goalKeeperId;               // "gkid"
    std::string shootingPositionsId;        // "posid"
    float jumpingWallChance = 0;            // "jwc": unused; the layout's chance counts
    static const json::Schema& JsonSchema();
};

struct CareerReward {
    std::string rewardId;     // "rid": sent as arenaRewardId of the claim
    std::int32_t points = 0;  // "p"
    std::string bundleId;     // "bid"
    static const json::Schema& JsonSchema();
};

// One step of the career ladder.
struct CareerMilestoneDefinition {
    std::string careerId;                     // "cid"
    std::int32_t order = 0;                   // "o"
    std::int32_t minPoints = 0;               // "minp"
    std::int32_t maxPoints = 0;               // "maxp": 0 means no upper bound
    std::string gearPoolId;                   // "gp"
    const ItemPool* gearPool = nullptr;       // link, not serialised
    std::string characterPoolId;              // "cp"
    const ItemPool* characterPool = nullptr;  // link
    std::string freeBagBundleId;              // "fbid"
    std::string winBagBundleId;               // "wbid"
    std::vector<CareerReward> rewardsList;    // "rwd_l"
    static const json::Schema& JsonSchema();
};

// Section "ac".
struct ArenasConfig {
    engine::OrderedMap<std::string, ArenaDataModel> arenaDataModelsDict;                         // "adm_dict"
    engine::OrderedMap<std::string, CareerMilestoneDefinition> careerMilestonesDefinitionsDict;  // "cmd_dict"
    engine::OrderedMap<std::string, NewLeaguesDefinition> newLeaguesDefinitionsDict;             // "nld_dict"
    static const json::Schema& JsonSchema();
};

// The kick setup of one league.
struct WallAndPositionLayout {
    std::string id;                       // "id": league id; the first match in list order wins
    std::int32_t minDistance = 0;         // "mind"
    std::int32_t maxDistance = 0;         // "maxd"
    std::int32_t minRoundsWithWall = 0;   // "minrww"
    std::int32_t maxRoundsWithWall = 0;   // "maxrww"
    std::string wallLayoutName;           // "wln"
    float chanceJumpingWallElements = 0;  // "cjwe": 0 to 1
    static const json::Schema& JsonSchema();
};

// Section "wapc".
struct WallAndPositionsConfig {
    std::vector<WallAndPositionLayout> wallAndPositionsList;  // "wap_l"
    static const json::Schema& JsonSchema();
};

// Player side.

// Member "ap" of the game profile.
struct ArenaProfile {
    static constexpr std::string_view SkillRatingFieldName = "sr";
    static constexpr std::string_view CareerRatingFieldName = "cp";

    std::int64_t skillRating = 0;             // "sr": obsolete, still shown before a match
    std::int64_t maxRatingReached = 0;        // "mr": obsolete
    std::int64_t careerPoints = 0;            // "cp"
    std::int64_t maxCareerPoints = 0;         // "mcp": every career-rating gate compares with this
    std::vector<std::string> claimedRewards;  // "cr"
    static const json::Schema& JsonSchema();
};

struct LeagueSave {
    std::string leagueId;                  // "lid"
    std::int32_t leaguePoints = 0;         // "lp"
    std::int32_t maxLeaguePoints = 0;      // "mlp"
    bool completionRewardClaimed = false;  // "crwc"
    static const json::Schema& JsonSchema();
};

// Member "lp" of the game profile.
struct LeagueProfile {
    std::string leagueId;                                            // "l": obsolete
    engine::OrderedMap<std::string, LeagueSave> leagueProgressDict;  // "lp_d"
    static const json::Schema& JsonSchema();
};

// "/game/claim-league-completion-reward".
struct ClaimLeagueCompletionRewardRequest : OnlineRequestCommon {
    std::string leagueId;  // "lid"
    static const json::Schema& JsonSchema();
};

struct ClaimLeagueCompletionRewardResult : OnlineResultCommon {
    std::shared_ptr<GameProfile> gameProfile;          // "gp"
    std::shared_ptr<CurrencyRewards> currencyRewards;  // "cr"
    static const json::Schema& JsonSchema();
};

// Older records that the client carries but does not use, so that documents holding them still parse.

struct ArenaReward {
    std::string rewardId;     // "rid"
    std::int32_t points = 0;  // "p"
    std::string bundleId;     // "bid"
    static const json::Schema& JsonSchema();
};

struct ArenaModel {
    std::string arenaId;                      // "aid"
    std::int32_t order = 0;                   // "o"
    std::string name;                         // "n"
    std::int32_t minPoints = 0;               // "minp"
    std::int32_t maxPoints = 0;               // "maxp"
    std::int32_t pointsForWin = 0;            // "pfw"
    std::int32_t pointsForLoss = 0;           // "pfl"
    std::string gearPoolId;                   // "gp"
    const ItemPool* gearPool = nullptr;       // not serialised
    std::string characterPoolId;              // "cp"
    const ItemPool* characterPool = nullptr;  // not serialised
    std::string freeBagBundleId;              // "fbid"
    std::string winBagBundleId;               // "wbid"
    std::vector<ArenaReward> rewards;         // "rs"
    std::string goalKeeperId;                 // "gkid"
    std::string environmentId;                // "envid"
    std::int32_t goldPerWin = 0;              // "gpw"
    static const json::Schema& JsonSchema();
};

struct LeagueRewardEntry {
    std::shared_ptr<ValueRange> position;  // "p"
    std::string rewardId;                  // "rid"
    static const json::Schema& JsonSchema();
};

struct LeagueRewardModel {
    std::string leagueId;                    // "lid"
    std::vector<LeagueRewardEntry> rewards;  // "r"
    static const json::Schema& JsonSchema();
};

struct LeagueDefinitionModel {
    std::string leagueId;                            // "lid"
    std::string name;                                // "n"
    std::string description;                         // "d"
    std::int32_t order = 0;                          // "o"
    std::uint32_t promotePositions = 0;              // "prom"
    std::uint32_t demotePositions = 0;               // "demo"
    std::int64_t pointsPerWin = 0;                   // "p"
    std::shared_ptr<LeagueRewardModel> rewardModel;  // "rwm"
    std::int32_t bonusPercentage = 0;                // "bp"
    static const json::Schema& JsonSchema();
};

struct LeagueDefinitions {
    engine::OrderedMap<std::string, LeagueDefinitionModel> definitions;  // "ld_dict"
    static const json::Schema& JsonSchema();
};

struct Event {
    static constexpr std::string_view EnabledFieldName = "e";

    std::string id;        // "id"
    bool enabled = false;  // "e"
    static const json::Schema& JsonSchema();
};

struct EventUser {
    static constexpr std::string_view EventIdFieldName = "e";
    static constexpr std::string_view UserIdFieldName = "u";

    std::string id;              // "id"
    std::string eventId;         // "e"
    std::string userId;          // "u"
    std::int64_t createdAt = 0;  // "ca"
    static const json::Schema& JsonSchema();
};

}  // namespace Online::Server::Models
