#include "match/field/ShotPositionIdentifierHelper.h"

#include "engine/math/Mathf.h"
#include "match/model/KickEventData.h"

ShotPositionIdentifierHelper::ShotPositionIdentifier ShotPositionIdentifierHelper::CreateShotIdentifier(
    const KickEventData& kick) {
    ShotPositionIdentifier id;
    id.Angle = engine::Mathf::RoundToInt(kick.angleDegrees - 0.1f);
    id.Distance = engine::Mathf::RoundToInt(kick.distance - 0.1f);
    id.WallCount = kick.kickWallCount;
    return id;
}
