#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "online/models/GameModeType.h"
#include "online/models/ShopRecords.h"

// What the tracking manager reads of the match, the managers and the notifications it turns into events,
// in plain form. TrackingSources fills the first two from the running game; the others describe
// notifications whose raisers hand them over in this form.

// The match of the match scene.
struct TrackedMatch {
    enum class Result { LocalPlayer = 0, Draw = 1, Opponent = 2, Forfeit = 3 };

    Online::Server::Models::GameModeType mode = Online::Server::Models::GameModeType::FreeKicks;
    bool freeKickMatch = false;           // a free-kick duel (league, tournament or intro), not a minigame
    std::optional<std::string> leagueId;  // free-kick matches only
    Result result = Result::Draw;
    std::int32_t localPlayerScore = 0;
};

// The tournament the player plays now, with its current round when there is one.
struct TrackedTournament {
    std::string id;
    std::string name;
    std::optional<std::string> roundId;
    std::optional<std::string> roundName;
    std::optional<std::int64_t> matchesCount;  // the round info's; none without round info
    std::optional<std::int64_t> maxMatches;
};

// A purchase that ended (the purchase manager's outcome).
struct TrackedPurchaseOutcome {
    static constexpr std::int32_t CancelledByPlayer = 4;

    const Online::Server::Models::BaseShopItemModel* shopItem = nullptr;
    std::string shopOpenId;  // the shop panel's current opening
    bool success = false;
    std::optional<std::int32_t> failureReason;
    std::string failureReasonName;                     // member name of failureReason, when set
    std::optional<std::string> canPurchaseResultName;  // member name of the purchase check, when set
    std::optional<std::string> errorName;              // member name of the server result code, when set
};

// A set of rewards the rewards reveal opened with.
struct TrackedRewardsShown {
    std::vector<std::string> rewardBundleIds;  // one per reward item, in order
    std::optional<std::string> bagBundleId;    // the bag model's, when the options carry one
    std::string provenienceName;               // member name of where the rewards come from
};

// A bag unlocked with gems.
struct TrackedBagSpeedUp {
    std::string bundleId;
    std::int32_t gemsPaid = 0;
    bool hasTimer = false;
    std::int64_t timerSecondsRemaining = 0;
    std::int64_t unlockTimeInSeconds = 0;
};
