#pragma once

#include "online/models/MatchRecords.h"

class KickEventData;

// The key of a kick position, under which the local player's shots are reported and the bot looks up a
// recorded playstyle.
class ShotPositionIdentifierHelper {
public:
    using ShotPositionIdentifier = Online::Server::Models::ShotPositionIdentifier;

    // Angle (degrees) and distance (metres), each less 0.1 and rounded half to even; the wall count as
    // assigned for the turn.
    static ShotPositionIdentifier CreateShotIdentifier(const KickEventData& kick);
};
