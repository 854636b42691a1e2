#pragma once

#include <memory>

#include "online/models/MatchRecords.h"

class KickEventData;

// The key of a kick position, under which the local player's shots are reported and the bot looks up a
// recorded playstyle.
class ShotPositionIdentifierHelper {
public:
    using ShotPositionIdentifier = Online::Server::Models::ShotPositionIdentifier;
    using CharacterPlaystyleProfile = Online::Server::Models::CharacterPlaystyleProfile;
    using ShotAggregatedData = Online::Server::Models::ShotAggregatedData;

    // Angle (degrees) and distance (metres), each less 0.1 and rounded half to even; the wall count as
    // assigned for the turn.
    static ShotPositionIdentifier CreateShotIdentifier(const KickEventData& kick);

    // The aggregate of the first entry (in list order) at the first level that has one: the same key; the
    // same angle and distance with at least the wall count; the same angle, a distance up to a metre more,
    // at least the wall count; an angle within 15 degrees, that distance, at least the wall count; an angle
    // within 15 degrees and that distance. Entries without an aggregate are passed over.
    static std::shared_ptr<const ShotAggregatedData> FindNearestShotDataInPlaystyleProfile(
        const ShotPositionIdentifier& id, const CharacterPlaystyleProfile& profile);
};
