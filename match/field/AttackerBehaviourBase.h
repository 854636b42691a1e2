#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "match/model/GameModeData.h"
#include "match/model/PlayerData.h"

class BallController;
class ConfigMain;
class KickEventData;

// The kicking character of one side, as the shot pipeline asks about it: power, accuracy, curve and draw
// speed from the side's participant record, the swipe of the shot, and where the model stands against the
// kick spot by kicking foot. The local player's attacker (AttackerBehaviourPlayer) takes its swipe from the
// drawn line, the bot's from its simulated swipe. Main thread only.
class AttackerBehaviourBase : public engine::Behaviour {
public:
    using CharacterStatEnum = PlayerData::CharacterStatEnum;

    // Scene data.
    std::shared_ptr<const ConfigMain> config;

    std::shared_ptr<GameModeData> matchModel;
    std::shared_ptr<PlayerData> playerModel;
    bool rightFooted = true;
    // Raised by the kick controller for each slow shot; every n-th one plays the alternative kick.
    int LowSpeedShotsTaken = 0;

    bool IsRightFooted() const { return rightFooted; }
    bool IsLeftFooted() const { return !rightFooted; }
    const std::shared_ptr<PlayerData>& PlayerModel() const { return playerModel; }

    // Binds the attacker to the match and its side, takes the foot from the character table of the game
    // configuration (right-footed unless the character's foot is another text than "right", in any case),
    // then OnInit. Called once per match before the first turn.
    void Init(std::shared_ptr<GameModeData> model, std::shared_ptr<PlayerData> player);

    // The turn is set up and the attacker stands at the spot (the bot starts its delayed kick here).
    virtual void OnReadyToStartKick(engine::Ref<BallController> ballController,
                                    std::shared_ptr<KickEventData> kickEventData);
    // The swipe's screen points, relative to the screen centre.
    virtual std::vector<engine::Vector2> GetScreenPoints(const KickEventData& kickEventData) = 0;
    // The ball has left the foot.
    virtual void OnKickStarted() = 0;
    virtual engine::Vector3 GetKickTargetPosition(engine::Vector3 ballPosition) = 0;
    virtual float GetCurrentAccuracy() = 0;
    virtual float GetCurrentPower() = 0;
    virtual float GetCurrentCurve() = 0;
    // The normalised draw speed, 0..1.
    virtual float GetDrawingSpeed() = 0;
    virtual void OnInit() {}
    // The stat on the 0..1 scale (stats are whole numbers where 100 is full). A stat the participant lacks
    // throws, as the participant record does.
    virtual float GetRawStatValue(CharacterStatEnum statType) const;
    virtual float GetCharacterPowerStat() const;
    // Where the model stands against the spot and how it is turned (Euler degrees), by foot.
    virtual engine::Vector3 PlayerPositionOffset() const;
    virtual engine::Vector3 PlayerRotationOffset() const;
    virtual float GetCurveWidth() = 0;

    // The shot's speed in metres per second for a draw speed: GetCurrentPower() x drawSpeed (clamped to 0..1)
    // placed in the configured speed range (km/h), times 0.2778.
    float GetCurrentShotPowerValue(float drawSpeedNormalized);
    // Replaces the side's stat table.
    void OverrideStat(PlayerData::StatsMap stats);

protected:
    // The curvature stat mapped onto the configured curve range; player and bot alike.
    float CurvatureRemap() const;
    // The drawing speed (0..1, 1 fastest) of a line drawn in `drawSeconds`, through the shot configuration's
    // stroke-time range and conversion curve; player and developer simulation alike.
    float DrawingSpeedFromDuration(float drawSeconds) const;
};
