#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/OrderedMap.h"
#include "engine/text/DateTime.h"
#include "engine/text/TimeSpan.h"
#include "online/json/Json.h"
#include "online/json/JsonEnum.h"
#include "online/models/ArenaRecords.h"
#include "online/models/BagRecords.h"
#include "online/models/CharacterRecords.h"
#include "online/models/CommonRecords.h"
#include "online/models/DailyChallengeRecords.h"
#include "online/models/GameModeType.h"
#include "online/models/LeaderboardRecords.h"
#include "online/models/MatchRecords.h"
#include "online/models/MissionRecords.h"
#include "online/models/RequestRecords.h"
#include "online/models/ShopRecords.h"
#include "online/models/WireBases.h"

// The player's state as the backend returns it: the login reply, the user profile and the game profile with
// its own parts. The server owns every value; the client only ever receives them.

namespace Online::Server::Models {

// Travels as a number.
enum class FtueStep : std::int32_t {
    StepNone = 0,
    StepBagNew = 1,
    StepBagUnlock = 2,
    StepCharUnlock = 3,
    StepCharMenu = 11,
    StepCharSelect = 12,
    StepCharAttributes = 13,
    StepChangeName = 21,
    StepBagNewGame = 31,
    StepBagFree = 32,
    StepBagTimer = 33,
    StepGearMainMenu = 35,
    StepGearLoadoutMenu = 36,
    StepGearSelectMenu = 37,
    StepGearEquip = 38,
    StepTournamentShow = 41,
    StepTournamentDetails = 42,
    StepTournamentJoin = 43,
    StepTournamentCannotJoin = 44,
    StepTournamentSoon = 45,
    StepTournamentNothing = 46,
    StepTournamentRewards = 47,
    StepTournamentEventMenu = 48,
    StepCareerNew = 61,
    StepLeagueNewObsolete = 71,
    StepShowPlayButton = 81,
    StepMissionShow = 91,
    StepLeagueShow = 101,
    StepBattlePassShow = 111,
    StepBattlePassDetails = 112,
    StepBattlePassProgress = 113,
    StepBattlePassTicket = 114,
    StepBattlePassEventMenu = 115,
    StepBattlePassClaimReward = 116,
    StepDailyChallengeShow = 121,
    StepDailyChallengeEventMenu = 122,
    StepDailyChallengeSingle = 123,
    StepDailyChallengeObjective = 124,
    StepDailyChallengeMinStat = 125,
    StepDailyChallengeSelection = 126,
    StepDailyChallengeNotEnough = 127,
    StepDailyChallengePlay = 128,
    StepInvalid = 999,
};

// Travels as a number.
enum class DeleteProfileStatus : std::int32_t {
    None = 0,
    InProgress = 1,
    Deleted = 2,
};

struct SessionProfile {
    std::string sessionId;  // "si"

    static const json::Schema& JsonSchema();
};

// A test cohort and its expiry. Its keys repeat keys of other records.
struct CohortProfile {
    std::string testCohort;           // "si"
    engine::DateTime testExpiration;  // "ur_dt", UTC

    static const json::Schema& JsonSchema();
};

struct FtueStepProfile {
    std::int32_t id = 0;      // "id"
    bool discovered = false;  // "d"
    bool completed = false;   // "c"

    static const json::Schema& JsonSchema();
};

struct FtueProfile {
    bool introMatchPlayed = false;              // "imp"
    std::vector<FtueStepProfile> steps;         // "s"
    std::vector<FtueStep> completedSteps;       // "cs"
    std::optional<FtueStep> lastCompletedStep;  // "lcs"
    bool freeTournamentTicket = false;          // "ftt"
    std::vector<GameModeType> minigames;        // "mn", by name: minigames whose tutorial is done

    static const json::Schema& JsonSchema();
};

struct InventoryProfile {
    engine::OrderedMap<std::string, CurrencyValue> currenciesDict;  // "c_d", currency id -> amount held

    static const json::Schema& JsonSchema();
};

struct TimeProfile {
    engine::DateTime userNextStartOfDayUtc;           // "ur_dt"
    engine::TimeSpan serverTimeUserDifferenteceTs{};  // never on the wire

    static const json::Schema& JsonSchema();
};

struct CharactersProfile {
    engine::OrderedMap<std::string, CharacterSave> charactersDict;  // "c_d", the characters owned

    static const json::Schema& JsonSchema();
};

struct PlayerProfile {
    std::string name;                            // "n"
    std::string azure_id;                        // "aid"
    std::int32_t profilePictureId = 0;           // "ppid"
    std::string countryCode;                     // "c"
    std::string language;                        // "l"
    std::shared_ptr<AccuracyData> accuracyData;  // "ad", read for opponents
    std::int32_t daysPlayed = 0;                 // "dp"

    static const json::Schema& JsonSchema();
};

struct PlayTimeData {
    std::int64_t menusPlayTime = 0;  // "mpt"
    std::int64_t gamePlayTime = 0;   // "gpt"

    static const json::Schema& JsonSchema();
};

struct GamesPlayedPerDay {
    std::int32_t day = 0;                      // "d"
    std::int32_t standardMatchesPlayed = 0;    // "smp"
    std::int32_t tournamentMatchesPlayed = 0;  // "tmp"

    static const json::Schema& JsonSchema();
};

struct StatisticsProfile {
    std::int32_t leagueMatchesPlayed = 0;               // "lmp"
    std::int32_t leagueMatchesWon = 0;                  // "lmw"
    std::int32_t leagueMatchesLost = 0;                 // "lml"
    std::vector<std::int32_t> ftueStepsCompleted;       // "fsc"
    std::int32_t gameplayFtueStep = 0;                  // "gfs"
    std::int32_t metaFtueStep = 0;                      // "mfs"
    std::int32_t sessionsPlayed = 0;                    // "sp"
    std::int32_t daysPlayed = 1;                        // "dp"
    std::optional<engine::DateTime> currentDayStart;    // never on the wire
    std::string lastTournamentRoundId;                  // never on the wire
    std::int32_t tournamentQualifyingRoundsPlayed = 0;  // "tqrp"
    std::int32_t tournamentFinalRoundsPlayed = 0;       // "tfrp"
    std::vector<GamesPlayedPerDay> gamesPlayedPerDay;   // "gppd"
    std::vector<std::string> lastSelectedCharacterIds;  // never on the wire
    std::string last5SelectedCharacterId;               // "l5sc"
    std::vector<std::string> lastSelectedFootballIds;   // never on the wire
    std::string last5SelectedFootballId;                // "l5sf"
    std::vector<std::string> lastSelectedShoeIds;       // never on the wire
    std::string last5SelectedShoeId;                    // "l5ss"
    PlayTimeData playTime;                              // "pt"

    static const json::Schema& JsonSchema();
};

struct StatisticsProfileExtensions {
    // The mean of standardMatchesPlayed, rounded half to even; 0 without a profile or without entries.
    static std::int32_t GetRoundedAverageStandardGamesPlayedPerDay(const StatisticsProfile* profile);
};

// The game state; a fresh one already holds every part.
struct GameProfile {
    static constexpr std::string_view ArenaProfileFieldName = "ap";

    std::string azure_id;                 // never on the wire
    InventoryProfile inventoryProfile;    // "i"
    TimeProfile timeProfile;              // "tp"
    CharactersProfile charactersProfile;  // "cp"
    GearProfile gearProfile;              // "gep"
    PlayerProfile playerProfile;          // "pp"
    RatingProfile ratingProfile;          // "rp"
    LeagueProfile leagueProfile;          // "lp"
    FtueProfile ftueProfile;              // "fp"
    GroupProfile groupProfile;            // "gp"
    ShopProfile shopProfile;              // "shp"
    ArenaProfile arenaProfile;            // "ap"
    BagsProfile bagsProfile;              // "bagp"
    LoadoutProfile loadoutProfile;        // "lop"
    bool isNewUser = false;               // "nu"
    // The user-properties document as the server sent it.
    std::shared_ptr<nlohmann::ordered_json> userProperties;  // "prop"
    DeviceLocation deviceLocation;                           // "dloc"
    StatisticsProfile statisticsProfile;                     // "statp"
    MissionProfile missionsProfile;                          // "mp"
    LeaderboardProfile leaderboardProfile;                   // "ldp"
    DailyChallengesProfile dailyChallengesProfile;           // "dcp"

    static const json::Schema& JsonSchema();
};

struct UserProfile : OnlineResultCommon {
    static constexpr std::string_view AzureIdFieldName = "aid";
    static constexpr std::string_view CohortFieldName = "ch";
    static constexpr std::string_view AbTestActiveFieldName = "chp";
    static constexpr std::string_view DeviceIdFieldName = "did";
    static constexpr std::string_view UserFlagsFieldName = "uf";
    static constexpr std::string_view CreationDateDtFieldName = "cdt";
    static constexpr std::string_view LastLoginDtFieldName = "lld";
    static constexpr std::string_view GameProfileFieldName = "gp";
    static constexpr std::string_view SessionProfileFieldName = "sp";
    static constexpr std::string_view DeletedFieldName = "d";

    std::string azure_id;                                     // "aid"
    std::string cohort = "default";                           // "ch"
    std::shared_ptr<CohortProfile> abTestActiveProfile;       // "chp"
    std::string device_id;                                    // "did"
    std::string google_id;                                    // "agpid"
    std::string apple_id;                                     // "iosid"
    std::string test_sns_editor_id;                           // "etsid"
    std::int32_t userFlags = 0;                               // never on the wire
    engine::DateTime creationDateDt;                          // "cdt", UTC
    engine::DateTime lastLoginDt;                             // "lld", UTC
    std::shared_ptr<GameProfile> gameProfile;                 // "gp"
    SessionProfile sessionProfile;                            // "sp"
    std::int32_t rngNumber = 0;                               // never on the wire
    DeleteProfileStatus deleted = DeleteProfileStatus::None;  // "d"

    static const json::Schema& JsonSchema();
};

struct AttributionProfile : OnlineResultCommon {
    // The one-shot attribution events; an event's name is its member name.
    enum class Events : std::int32_t {
        first_launch_android = 1,
        first_launch_ios = 2,
        FTUE_completed_first_game = 5,
        FTUE_completed_changename = 10,
        first_tournament_join = 100,
        inventory_firstchange_equipshoe = 200,
        inventory_firstchange_equipfootball = 210,
        inventory_firstupgrade_character = 220,
        first_IAP = 500,
        careerrating_reaching_10 = 1010,
        careerrating_reaching_20 = 1020,
        careerrating_reaching_30 = 1030,
        careerrating_reaching_40 = 1040,
        careerrating_reaching_50 = 1050,
        careerrating_reaching_60 = 1060,
        careerrating_reaching_70 = 1070,
        careerrating_reaching_80 = 1080,
        careerrating_reaching_90 = 1090,
        careerrating_reaching_100 = 1100,
        careerrating_reaching_110 = 1110,
        careerrating_reaching_120 = 1120,
        careerrating_reaching_130 = 1130,
        careerrating_reaching_140 = 1140,
        careerrating_reaching_150 = 1150,
        number_of_ads_viewed_5 = 1300,
        number_of_ads_viewed_10 = 1310,
        number_of_ads_viewed_15 = 1320,
        number_of_ads_viewed_20 = 1340,
    };

    std::string azure_id;                                 // "aid"
    std::vector<std::int32_t> attributionEventsSentList;  // "aes_l", event ids already sent

    static const json::Schema& JsonSchema();
};

// The reply of "/core/login".
struct LoginResponse : OnlineResultCommon {
    std::string azure_id;                                    // "aid"
    std::int64_t gameConfigTimestamp = 0;                    // "cts"
    std::string accessToken;                                 // "at"
    std::shared_ptr<UserProfile> userProfile;                // "up"
    std::shared_ptr<AttributionProfile> attributionProfile;  // "atp"

    static const json::Schema& JsonSchema();
};

}  // namespace Online::Server::Models

// The names of the attribution events, which analytics reports them by; the ids travel as numbers.
template <>
struct json::EnumNames<Online::Server::Models::AttributionProfile::Events> {
    using E = Online::Server::Models::AttributionProfile::Events;
    static constexpr bool byName = false;
    static constexpr std::array<std::pair<E, std::string_view>, 28> names{{
        {E::first_launch_android, "first_launch_android"},
        {E::first_launch_ios, "first_launch_ios"},
        {E::FTUE_completed_first_game, "FTUE_completed_first_game"},
        {E::FTUE_completed_changename, "FTUE_completed_changename"},
        {E::first_tournament_join, "first_tournament_join"},
        {E::inventory_firstchange_equipshoe, "inventory_firstchange_equipshoe"},
        {E::inventory_firstchange_equipfootball, "inventory_firstchange_equipfootball"},
        {E::inventory_firstupgrade_character, "inventory_firstupgrade_character"},
        {E::first_IAP, "first_IAP"},
        {E::careerrating_reaching_10, "careerrating_reaching_10"},
        {E::careerrating_reaching_20, "careerrating_reaching_20"},
        {E::careerrating_reaching_30, "careerrating_reaching_30"},
        {E::careerrating_reaching_40, "careerrating_reaching_40"},
        {E::careerrating_reaching_50, "careerrating_reaching_50"},
        {E::careerrating_reaching_60, "careerrating_reaching_60"},
        {E::careerrating_reaching_70, "careerrating_reaching_70"},
        {E::careerrating_reaching_80, "careerrating_reaching_80"},
        {E::careerrating_reaching_90, "careerrating_reaching_90"},
        {E::careerrating_reaching_100, "careerrating_reaching_100"},
        {E::careerrating_reaching_110, "careerrating_reaching_110"},
        {E::careerrating_reaching_120, "careerrating_reaching_120"},
        {E::careerrating_reaching_130, "careerrating_reaching_130"},
        {E::careerrating_reaching_140, "careerrating_reaching_140"},
        {E::careerrating_reaching_150, "careerrating_reaching_150"},
        {E::number_of_ads_viewed_5, "number_of_ads_viewed_5"},
        {E::number_of_ads_viewed_10, "number_of_ads_viewed_10"},
        {E::number_of_ads_viewed_15, "number_of_ads_viewed_15"},
        {E::number_of_ads_viewed_20, "number_of_ads_viewed_20"},
    }};
};
