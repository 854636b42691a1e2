#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "online/json/Json.h"
#include "online/models/ArenaRecords.h"
#include "online/models/BagRecords.h"
#include "online/models/CharacterRecords.h"
#include "online/models/CommonRecords.h"
#include "online/models/DailyChallengeRecords.h"
#include "online/models/LeaderboardRecords.h"
#include "online/models/MissionRecords.h"
#include "online/models/TimerRecords.h"
#include "online/models/WireBases.h"

// The game configuration: one document per cohort and time stamp, read everywhere and never sent back. After
// every parse the string ids between sections are turned into object links; a link that cannot be made
// rejects the whole document, so no half-linked configuration is ever published.

namespace Online::Server::Models {

struct ConfigBase : OnlineResultCommon {
    static const json::Schema& JsonSchema();
};

// Scalar settings of the whole game; the career-rating gates compare with the player's highest career points.
struct GeneralConfig {
    bool maintenanceMode = false;                              // "mm"
    std::string minimumClientVersion = "0.0.0";                // "mcv"
    std::int32_t eventRequiredCareerRating = 20;               // "emr": battle-pass entries
    std::int32_t tournamentRequiredCareerRating = 40;          // "tmr"
    std::int32_t botsAreDumbBeforeCareerRating = 0;            // "badbcr"
    std::string leaguesLeaderboardExpiryCron = "0 0 0 * * *";  // "llec"
    std::int32_t NumberWinsBeforeFirstRateUs = 3;              // "nwr"
    std::int32_t RepeatRateUsInDays = 30;                      // "rr"
    std::int32_t DaysToKeepCompletedMissions = 10;             // "dcm"
    std::int32_t missionRequiredCareerRating = 5;              // "mcr"
    std::int32_t bundlePromotionRequiredRating = 15;           // "bpmr"
    double coinValue = 0.0011;                                 // "cv"
    double gemValue = 0.0078;                                  // "gv"
    std::int32_t ftueStatBoostForAccuracy = 0;                 // "fsb_a"
    std::int32_t ftueStatBoostForPower = 0;                    // "fsb_p"
    std::int32_t ftueStatBoostForCurvature = 0;                // "fsb_c"
    std::int32_t ftueStatBoostStartDecayRating = 0;            // "fsb_sdr"
    std::int32_t ftueStatBoostEndDecayRating = 0;              // "fsb_edr"
    float skipBag_skipDurationHours = 0;                       // "sb_sdh"
    std::int32_t skipBag_allowedCount = 0;                     // "sb_ac"
    std::int32_t skipBag_countResetCooldownHours = 0;          // "sb_crc"
    std::int32_t divisionLeaderboardSize = 100;                // "dls"
    std::string divisionLeaderboardRecurrentData = "Repeat_1_week_Start_24_02_2025";  // "dlrd"
    std::string globalLeaderboardRecurrentData = "Repeat_1_week_Start_24_02_2025";    // "glrd"
    std::int32_t dailyChallengeRequiredCareerRating = 60;                             // "dccr"
    static const json::Schema& JsonSchema();
};

// The configuration root. Sections default to absent except the recurrence table and the general settings.
// Links point into sections owned through shared pointers, so a copy of the root still links correctly.
struct PublicGameConfig : ConfigBase {
    std::shared_ptr<CurrenciesConfig> currenciesConfig;              // "cc"
    std::shared_ptr<RarityConfig> rarityConfig;                      // "rc"
    std::shared_ptr<ValueCurvesConfig> valueCurvesConfig;            // "vcc"
    std::shared_ptr<CharactersConfig> charactersConfig;              // "chc"
    std::shared_ptr<BundleConfig> bundleConfig;                      // "bc"
    std::shared_ptr<GearConfig> gearConfig;                          // "gc"
    std::shared_ptr<ArenasConfig> arenasConfig;                      // "ac"
    std::shared_ptr<ItemPoolConfig> itemPoolConfig;                  // "ipc"
    std::shared_ptr<BagsConfig> bagsConfig;                          // "bagc"
    std::shared_ptr<WallAndPositionsConfig> wallAndPositionsConfig;  // "wapc"
    std::shared_ptr<MissionConfig> missionConfig;                    // "mc"
    std::shared_ptr<LeaderboardConfig> leaderboardConfig;            // "ldbc"
    RecurrentDataConfig recurrentDataConfig;                         // "rdc"
    GeneralConfig generalConfig;                                     // "genc"
    std::shared_ptr<DailyChallengesConfig> dailyChallengesConfig;    // "dc"

    // Runs the resolution step; throws std::runtime_error naming the first link that cannot be made.
    void OnDeserializedMethod();
    // Called by the reader once the whole document has been read; a throw fails the parse.
    void OnAfterRead() { OnDeserializedMethod(); }

    static const json::Schema& JsonSchema();
};

// The resolution step. Each operation skips when its sections are absent or empty and otherwise sets every
// link from its id by exact key, throwing std::runtime_error for an id that names nothing.
class GameConfigExtensions {
public:
    // Every character's three stat curves and two cost curves; no id is optional.
    static void ResolveCharacterConfigCurveReferences(PublicGameConfig& config);
    // Every gear item's stat curves where the id is not empty, and its two cost curves always.
    static void ResolveGearConfigCurveReferences(PublicGameConfig& config);
    // Every career milestone's character and gear pool where the id is not empty.
    static void ResolveArenaItemPoolReferences(PublicGameConfig& config);
};

}  // namespace Online::Server::Models
