/*
 * Reduces a kick to a whole-number key and finds recorded shot data for such a key, trying strict
 * matches first and looser ones after.
 */
#include "match/field/ShotPositionIdentifierHelper.h"

#include <array>
#include <cstdlib>
#include <functional>

#include "engine/math/Mathf.h"
#include "match/model/KickEventData.h"

ShotPositionIdentifierHelper::ShotPositionIdentifier ShotPositionIdentifierHelper::CreateShotIdentifier(
    const KickEventData& kick) {
    ShotPositionIdentifier id;
    // Taking off 0.1 moves the rounding border up to about .6: 12.55 becomes 12.45 and gives 12,
    // where plain rounding would give 13.
    id.Angle = engine::Mathf::RoundToInt(kick.angleDegrees - 0.1f);
    id.Distance = engine::Mathf::RoundToInt(kick.distance - 0.1f);
    id.WallCount = kick.kickWallCount;
    return id;
}

std::shared_ptr<const ShotPositionIdentifierHelper::ShotAggregatedData>
ShotPositionIdentifierHelper::FindNearestShotDataInPlaystyleProfile(
    const ShotPositionIdentifier& id, const CharacterPlaystyleProfile& profile) {
    using Key = ShotPositionIdentifier;
    const auto sameAngle = [&id](const Key& k) { return k.Angle == id.Angle; };
    // The limit is exclusive: for a key at 20 degrees, 34 matches and 35 does not.
    const auto nearAngle = [&id](const Key& k) { return std::abs(k.Angle - id.Angle) < 15; };
    const auto upToAMetreMore = [&id](const Key& k) {
        // The tolerance goes one way only: a key at 20 accepts 20 and 21, never 19.
        return k.Distance >= id.Distance && k.Distance <= id.Distance + 1;
    };
    const auto enoughWall = [&id](const Key& k) { return k.WallCount >= id.WallCount; };
    const std::array<std::function<bool(const Key&)>, 5> levels = {
        [&id](const Key& k) { return k == id; },
        [&](const Key& k) { return sameAngle(k) && k.Distance == id.Distance && enoughWall(k); },
        [&](const Key& k) { return sameAngle(k) && upToAMetreMore(k) && enoughWall(k); },
        [&](const Key& k) { return nearAngle(k) && upToAMetreMore(k) && enoughWall(k); },
        [&](const Key& k) { return nearAngle(k) && upToAMetreMore(k); },
    };
    // Levels form the outer loop so that a strict match late in the list beats a loose one early
    // in it. List order decides only within a level.
    for (const auto& level : levels)
        for (const auto& entry : profile.playstyleShotEntries)
            if (entry.aggregatedData && level(entry.positionIdentifier)) return entry.aggregatedData;
    return nullptr;
}
