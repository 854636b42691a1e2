#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "match/field/AttackerBehaviourBase.h"

class LineDrawingController;

// The local player's attacker: the swipe is the line drawn on the screen, and while the player is new his
// power and accuracy get a first-time bonus that fades out as his career rating grows. In the intro match
// he plays with the intro's own stats.
class AttackerBehaviourPlayer : public AttackerBehaviourBase {
public:
    // Scene data.
    engine::Ref<LineDrawingController> lineDrawingController;
    PlayerData::StatsMap introStats;  // the player's stats in the intro match

    std::vector<engine::Vector2> GetScreenPoints(const KickEventData& kickEventData) override;
    void OnKickStarted() override {}
    // Not asked of the player: his aim comes from the drawn line (throws std::logic_error).
    engine::Vector3 GetKickTargetPosition(engine::Vector3 ballPosition) override;
    float GetCurrentAccuracy() override;
    float GetCurrentPower() override;
    float GetCurrentCurve() override { return CurvatureRemap(); }
    // From the stroke's drawing time: the configured curve over the time placed in the draw-time range;
    // a faster stroke is a faster shot.
    float GetDrawingSpeed() override;
    void OnInit() override;
    float GetCurveWidth() override;

    // The first-time bonus on the 0..1 scale for a configured boost (whole stat points): the whole boost up
    // to the start rating of the decay, falling linearly to none at its end rating, none above it. None
    // without a session, a profile or a configuration, and none for a boost below 1.
    static float GetFtueBonusStat(std::int32_t configStat);
};
