#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/OrderedMap.h"
#include "engine/text/DateTime.h"
#include "online/json/Json.h"
#include "online/json/JsonEnum.h"
#include "online/models/GameModeType.h"
#include "online/models/TimerRecords.h"

// Daily challenges: minigames open in a recurring window and offered in tiers with separate free, ad and gem
// allowances; the instance the client builds per challenge; the player's play counts. Every enumeration here
// travels by name.

namespace DailyChallenges {

enum class DailyChallengeType : std::int32_t {
    Accuracy = 0,
    Curve = 1,
    Power = 2,
};

}  // namespace DailyChallenges

template <>
struct json::EnumNames<DailyChallenges::DailyChallengeType> {
    static constexpr bool byName = true;
    static constexpr std::array<std::pair<DailyChallenges::DailyChallengeType, std::string_view>, 3> names{{
        {DailyChallenges::DailyChallengeType::Accuracy, "Accuracy"},
        {DailyChallenges::DailyChallengeType::Curve, "Curve"},
        {DailyChallenges::DailyChallengeType::Power, "Power"},
    }};
};

namespace DailyChallenges {

enum class PaymentType : std::int32_t {
    Free = 0,
    RewardedAd = 1,
    Gems = 2,
};

}  // namespace DailyChallenges

template <>
struct json::EnumNames<DailyChallenges::PaymentType> {
    static constexpr bool byName = true;
    static constexpr std::array<std::pair<DailyChallenges::PaymentType, std::string_view>, 3> names{{
        {DailyChallenges::PaymentType::Free, "Free"},
        {DailyChallenges::PaymentType::RewardedAd, "RewardedAd"},
        {DailyChallenges::PaymentType::Gems, "Gems"},
    }};
};

namespace DailyChallenges {

enum class DcPlayState : std::int32_t {
    None = 0,
    Playing = 1,
    EndedWin = 2,
    EndedLose = 3,
    Forfeited = 4,
};

}  // namespace DailyChallenges

template <>
struct json::EnumNames<DailyChallenges::DcPlayState> {
    static constexpr bool byName = true;
    static constexpr std::array<std::pair<DailyChallenges::DcPlayState, std::string_view>, 5> names{{
        {DailyChallenges::DcPlayState::None, "None"},
        {DailyChallenges::DcPlayState::Playing, "Playing"},
        {DailyChallenges::DcPlayState::EndedWin, "EndedWin"},
        {DailyChallenges::DcPlayState::EndedLose, "EndedLose"},
        {DailyChallenges::DcPlayState::Forfeited, "Forfeited"},
    }};
};

namespace Online::Server::Models {

enum class MinigameTier : std::int32_t {
    Tier1 = 10,
    Tier2 = 20,
    Tier3 = 30,
    Tier4 = 40,
    Tier5 = 50,
};

}  // namespace Online::Server::Models

template <>
struct json::EnumNames<Online::Server::Models::MinigameTier> {
    static constexpr bool byName = true;
    static constexpr std::array<std::pair<Online::Server::Models::MinigameTier, std::string_view>, 5> names{{
        {Online::Server::Models::MinigameTier::Tier1, "Tier1"},
        {Online::Server::Models::MinigameTier::Tier2, "Tier2"},
        {Online::Server::Models::MinigameTier::Tier3, "Tier3"},
        {Online::Server::Models::MinigameTier::Tier4, "Tier4"},
        {Online::Server::Models::MinigameTier::Tier5, "Tier5"},
    }};
};

namespace Online::Server::Models {

// The stat a tier needs; only the one matching the challenge's type counts.
struct Requirements {
    std::int32_t accuracyReq = 0;  // "a"
    std::int32_t curveReq = 0;     // "c"
    std::int32_t powerReq = 0;     // "p"
    static const json::Schema& JsonSchema();
};

struct TierModel {
    std::string tierId;                          // "id"
    GameModeType minigameType{};                 // "mt"
    MinigameTier tier{};                         // "t"
    std::int32_t slot = 0;                       // "s"
    std::string bundleRewardId;                  // "r"
    std::shared_ptr<Requirements> requirements;  // "req"
    std::int32_t freePlayLimit = 0;              // "fpl"
    std::int32_t rewardedAdPlayLimit = 0;        // "ral"
    std::int32_t gemsPlayLimit = 0;              // "gpl"
    std::int32_t gemsPlayCost = 0;               // "gtc"
    std::int32_t targetScore = 0;                // "ts"
    std::int32_t allowedShots = 0;               // "as"
    static const json::Schema& JsonSchema();
};

struct DailyChallengeModel {
    std::string id;                                            // "id"
    DailyChallenges::DailyChallengeType DailyChallengeType{};  // "ct"
    std::vector<TierModel> Tiers;                              // "ti"
    std::string recurrentDataId;                               // "rdid": the window in recurrentDataConfig
    std::shared_ptr<RecurrentDataModel> recurrentData;         // "rd": unused; the table entry counts

    static const json::Schema& JsonSchema();
};

// Section "dc". Instances share the configured challenge, so each lives on its own.
struct DailyChallengesConfig {
    engine::OrderedMap<std::string, std::shared_ptr<DailyChallengeModel>> dailyChallenges;  // "dc"
    static const json::Schema& JsonSchema();
};

// A challenge with its current window; built by the client, never received.
struct DailyChallengeInstance {
    std::string instanceId;                                // "id"
    std::shared_ptr<DailyChallengeModel> model;            // "m"
    std::shared_ptr<RecurrentDataInstance> recurrentData;  // "rd"
    static const json::Schema& JsonSchema();
};

// Player side.

// The counts of one challenge in its current window.
struct ChallengePlays {
    std::int32_t WinCount = 0;                                                          // "w"
    std::int32_t FreeCount = 0;                                                         // "fc"
    std::int32_t RewardedAdCount = 0;                                                   // "rac"
    std::int32_t GemCount = 0;                                                          // "gc"
    MinigameTier LastTier{};                                                            // "t"
    engine::DateTime LastStartDt;                                                       // "st"
    engine::DateTime LastEndDt;                                                         // "et"
    DailyChallenges::PaymentType LastPaymentType = DailyChallenges::PaymentType::Free;  // "pt"
    engine::DateTime ChallengeStartDt;                                                  // "cst"
    engine::DateTime ChallengeEndDt;                                                    // "cet"
    static const json::Schema& JsonSchema();
};

// Member "dcp" of the game profile.
struct DailyChallengesProfile {
    engine::OrderedMap<std::string, ChallengePlays> Plays;  // "p": a missing entry counts as empty
    std::int32_t PlayCount = 0;                             // "pc"
    std::int32_t AdsCount = 0;                              // "ac"
    std::int32_t RewardedAdCount = 0;                       // "rac"
    DailyChallenges::DcPlayState PlayState = DailyChallenges::DcPlayState::None;  // "ps"
    std::string LastChallengeId;                                                  // "ccid"
    DailyChallenges::DailyChallengeType CurrentChallengeType =
        DailyChallenges::DailyChallengeType::Accuracy;                                     // "cct"
    GameModeType CurrentGameType{};                                                        // "cgt"
    DailyChallenges::PaymentType CurrentPaymentType = DailyChallenges::PaymentType::Free;  // "cpt"
    engine::DateTime CurrentGameStartTime = engine::DateTime::MinValue();                  // "cgst"
    MinigameTier CurrentTier{};                                                            // "ct"
    std::int32_t ScoreAccuracy = 0;                                                        // "sa"
    std::int32_t ScoreCurve = 0;                                                           // "sc"
    double ScorePower = 0;                                                                 // "sp"

    // Checked before starting and before ending a minigame.
    bool GameInProgress() const { return PlayState == DailyChallenges::DcPlayState::Playing; }

    static const json::Schema& JsonSchema();
};

// Records that the client carries but does not use.

struct ChallengeCost {
    std::string type;       // "ty"
    std::int32_t cost = 0;  // "co"
    static const json::Schema& JsonSchema();
};

struct Model {
    std::shared_ptr<TierModel> tierModel;                  // "t"
    std::string challengeID;                               // "c"
    std::string rewardID;                                  // "r"
    GameModeType minigameType{};                           // "m"
    std::shared_ptr<RecurrentDataInstance> recurrentData;  // "rd"
    static const json::Schema& JsonSchema();
};

struct Play {
    std::string playId;                                                             // "id"
    std::string userId;                                                             // "uid"
    GameModeType GameType{};                                                        // "gt"
    DailyChallenges::PaymentType PaymentType = DailyChallenges::PaymentType::Free;  // "pt"
    engine::DateTime StartDT;                                                       // "st"
    std::optional<engine::DateTime> EndDT;                                          // "et"
    bool Win = false;                                                               // "w"
    MinigameTier Tier{};                                                            // "t"
    static const json::Schema& JsonSchema();
};

}  // namespace Online::Server::Models
