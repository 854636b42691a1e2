/*
 * Places a player on the career ladder and tells which step rewards are open or taken. The step
 * comes from the current points, the right to claim from the highest points reached. Overloads
 * that take a reward id look the reward up in the configuration and pass the result, null when
 * unknown, to the overload that decides.
 */
#include "online/ProfileHelpers/ArenaProfileExtensions.h"

#include <algorithm>
#include <vector>

using namespace Online::Server::Models;

namespace {

const ArenasConfig* ArenasOf(const PublicGameConfig* config) {
    return config ? config->arenasConfig.get() : nullptr;
}

bool HoldsClaim(const ArenaProfile* arenaProfile, const CareerReward& reward) {
    if (arenaProfile == nullptr) return false;
    const auto& claimed = arenaProfile->claimedRewards;
    return std::find(claimed.begin(), claimed.end(), reward.rewardId) != claimed.end();
}

}  // namespace

std::string ArenaProfileExtensions::GetCurrentCareerId(const ArenaProfile* arenaProfile,
                                                       const PublicGameConfig* config) {
    const ArenasConfig* arenas = ArenasOf(config);
    // The empty case must leave here, because the fallback at the end takes the last step.
    if (arenas == nullptr || arenas->careerMilestonesDefinitionsDict.empty()) return {};
    std::vector<const CareerMilestoneDefinition*> steps;
    // Pointers into the configuration are sorted, so neither the steps nor their order in the
    // configuration change.
    for (const auto& [id, step] : arenas->careerMilestonesDefinitionsDict) steps.push_back(&step);
    // Stable, so steps of equal order keep the configuration's order.
    std::stable_sort(steps.begin(), steps.end(),
                     [](const auto* a, const auto* b) { return a->order < b->order; });
    const std::int64_t points = arenaProfile ? arenaProfile->careerPoints : 0;
    for (const CareerMilestoneDefinition* step : steps) {
        // Both bounds are inclusive, so where two steps share a bound the lower order wins. With
        // steps 0 to 99 and 100 to 0, 150 points fail the first and match the second, whose 0
        // means no upper bound.
        if (points >= step->minPoints && (step->maxPoints == 0 || points <= step->maxPoints))
            return step->careerId;
    }
    return steps.back()->careerId;
}

const CareerReward* ArenaProfileExtensions::GetCareerReward(const std::string& rewardId,
                                                            const ArenasConfig* arenasConfig) {
    if (arenasConfig == nullptr) return nullptr;
    for (const auto& [id, step] : arenasConfig->careerMilestonesDefinitionsDict) {
        for (const CareerReward& reward : step.rewardsList) {
            // Points into the configuration, so the result is valid only while that configuration
            // lives unchanged.
            if (reward.rewardId == rewardId) return &reward;
        }
    }
    return nullptr;
}

bool ArenaProfileExtensions::TryGetCareerReward(const ArenasConfig* arenasConfig, const std::string& rewardId,
                                                const CareerReward*& reward) {
    // A miss overwrites the caller's pointer with null; an earlier value does not survive.
    reward = GetCareerReward(rewardId, arenasConfig);
    return reward != nullptr;
}

bool ArenaProfileExtensions::CanClaim(const ArenaProfile* arenaProfile, const CareerReward* reward) {
    if (arenaProfile == nullptr || reward == nullptr) return false;
    // With a highest score of 500 and 300 points now, a reward at 400 is still open. Reaching its
    // points exactly is enough.
    if (arenaProfile->maxCareerPoints < reward->points) return false;
    return !HoldsClaim(arenaProfile, *reward);
}

bool ArenaProfileExtensions::CanClaim(const ArenaProfile* arenaProfile, const std::string& rewardId,
                                      const PublicGameConfig* config) {
    return CanClaim(arenaProfile, GetCareerReward(rewardId, ArenasOf(config)));
}

bool ArenaProfileExtensions::IsRewardClaimed(const ArenaProfile* arenaProfile, const CareerReward* reward) {
    // Agrees with CanClaim, which refuses a null reward: an unknown reward never looks open.
    if (reward == nullptr) return true;
    // Without a profile a known reward counts as not claimed, though CanClaim refuses it too.
    return HoldsClaim(arenaProfile, *reward);
}

bool ArenaProfileExtensions::IsRewardClaimed(const ArenaProfile* arenaProfile, const std::string& rewardId,
                                             const PublicGameConfig* config) {
    return IsRewardClaimed(arenaProfile, GetCareerReward(rewardId, ArenasOf(config)));
}
