#pragma once

#include <cstdint>

// Where shown rewards come from. The purchase manager names it (PurchaseManager::BundleProvenience); it
// lives here because the rewards reveal and its options, below the managers, carry it.
enum class BundleProvenience : std::int32_t {
    Unknown = 0,
    FreeBag = 1,
    BagSlot = 2,
    Purchase = 3,
    Career = 4,
    LeagueReward = 5,
    TournamentRoundReward = 6,
    TournamentReward = 7,
    Message = 8,
    Mission = 9,
    DailyChallenge = 10,
};

// The member's name as written above ("FreeBag"); "Unknown" for a number that is not a member.
const char* BundleProvenienceName(BundleProvenience provenience);
