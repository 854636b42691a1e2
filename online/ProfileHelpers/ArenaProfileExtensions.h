#pragma once

#include <string>

#include "online/models/ArenaRecords.h"
#include "online/models/GameConfigRecords.h"

// The career ladder: which step the player stands on and which step rewards can be claimed. Rewards are
// claimable by the highest career points ever reached, not the current ones.
class ArenaProfileExtensions {
public:
    using ArenaProfile = Online::Server::Models::ArenaProfile;
    using ArenasConfig = Online::Server::Models::ArenasConfig;
    using CareerReward = Online::Server::Models::CareerReward;
    using PublicGameConfig = Online::Server::Models::PublicGameConfig;

    // The first step (by order) whose bounds hold the current career points (a maxPoints of 0 has no upper
    // bound); the last step when none does; the empty text when the configuration has no step. A missing
    // profile counts as 0 points.
    static std::string GetCurrentCareerId(const ArenaProfile* arenaProfile, const PublicGameConfig* config);

    // The first reward with that id over the steps in the configuration's order; null when none.
    static const CareerReward* GetCareerReward(const std::string& rewardId, const ArenasConfig* arenasConfig);
    static bool TryGetCareerReward(const ArenasConfig* arenasConfig, const std::string& rewardId,
                                   const CareerReward*& reward);

    // Reached (by the highest career points) and not yet claimed.
    static bool CanClaim(const ArenaProfile* arenaProfile, const CareerReward* reward);
    // False for an unknown reward id.
    static bool CanClaim(const ArenaProfile* arenaProfile, const std::string& rewardId,
                         const PublicGameConfig* config);
    // Whether the claimed list holds the reward; a reward that does not exist counts as claimed.
    static bool IsRewardClaimed(const ArenaProfile* arenaProfile, const CareerReward* reward);
    // True for an unknown reward id.
    static bool IsRewardClaimed(const ArenaProfile* arenaProfile, const std::string& rewardId,
                                const PublicGameConfig* config);
};
