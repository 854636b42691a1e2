/*
 * Maps each bundle origin to a constant text equal to its enumerator's name. The results point to
 * string literals, so callers must not free them and may keep them.
 */
#include "frame/ui/rewards/BundleProvenience.h"

const char* BundleProvenienceName(BundleProvenience provenience) {
    // There is no default label, which lets compilers warn when a new enumerator has no case.
    switch (provenience) {
        case BundleProvenience::Unknown:
            return "Unknown";
        case BundleProvenience::FreeBag:
            return "FreeBag";
        case BundleProvenience::BagSlot:
            return "BagSlot";
        case BundleProvenience::Purchase:
            return "Purchase";
        case BundleProvenience::Career:
            return "Career";
        case BundleProvenience::LeagueReward:
            return "LeagueReward";
        case BundleProvenience::TournamentRoundReward:
            return "TournamentRoundReward";
        case BundleProvenience::TournamentReward:
            return "TournamentReward";
        case BundleProvenience::Message:
            return "Message";
        case BundleProvenience::Mission:
            return "Mission";
        case BundleProvenience::DailyChallenge:
            return "DailyChallenge";
    }
    // Reached only by a value without a case, such as one cast from an unlisted number.
    return "Unknown";
}
