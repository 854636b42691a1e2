#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/math/VectorInt.h"
#include "match/ball/SpinePrediction.h"
#include "match/field/PositionResolve.h"
#include "online/models/MatchRecords.h"

class BallPhysicsController;  // the active ball's rigid-body side
class BallSplineController;   // the active ball's spline flight
class AttackerBehaviourBase;  // the attacker who takes the turn
class WallHitInfo;            // the first predicted wall contact
class ConfigBallKick;

// The working record of one turn. The kick controller makes a new one for every turn, fills it from the
// turn's set-up to the shot's outcome and passes it with most gameplay events; a listener may keep it (it is
// shared) and it stays valid after the next turn has started. Main thread only.
class KickEventData {
public:
    using ShotResultType = Online::Server::Models::ShotResult;

    KickEventData(engine::Ref<BallPhysicsController> ballPhysicsController,
                  engine::Ref<BallSplineController> ballSplineController);

    // The physics layer mask of "WallLayer"; -1 until the wall check first needs it.
    int _wallLayer = -1;
    float ballRadius = 0.115f;
    float SyncDuration = 0.0f;  // run-up time until ball contact, seconds
    float Power = 0.0f;         // shot speed, metres per second (km/h = Power x 3.6)
    float TimeToGoalPlane = 0.0f;
    std::optional<engine::Vector2Int> initialTargetAnchorIndex;  // goal grid cell of the aim point
    engine::Vector3 initialTargetPosition;                       // aim point, clamped into the goal
    engine::Vector3 ballDestinationGatePlanePosition;            // destination after the accuracy scatter
    int kickAnimationVariant = 0;
    int kickWallCount = 0;  // wall elements standing when the spot was assigned; 0 outside wall rounds
    float swipeSpeed = 0.0f;
    int roundIdx = 0;              // 0-based round of the turn
    engine::Vector3 kickPosition;  // height set to the ball radius
    std::optional<engine::Vector3> keeperPosition;
    std::optional<engine::Vector3> wallPosition;  // only in wall rounds
    float distance = 0.0f;                        // kick spot to goal centre, metres
    float angleDegrees = 0.0f;
    float topMostPointNormalizedOnCurve = 0.0f;
    std::optional<float> curveWidth;  // signed bend of the shot
    std::vector<SpinePrediction> SpinePredictionsList;
    std::optional<ShotResultType> ShotResult;
    PositionResolve lastPositionResolve = PositionResolve::BeforeLine;
    std::shared_ptr<::WallHitInfo> WallHitInfo;  // none when the path never touches the wall
    bool GoalkeeperSaved = false;                // the keeper's own forecast for this shot
    engine::Ref<AttackerBehaviourBase> activeAttacker;

    const engine::Ref<BallPhysicsController>& ballPhysicsController() const { return ballPhysicsController_; }
    const engine::Ref<BallSplineController>& ballSplineController() const { return ballSplineController_; }
    // The step of the ball's path simulation, seconds; 0 until computed.
    float SimulationDt() const { return _simulationDt; }
    // The physics layer mask of "WallLayer", computed on first use (0 while no layer has that name).
    int wallLayer();

    // Faster shots are simulated in finer steps: with s the shot's speed normalised in the configured speed
    // range, the step is the fixed physics step divided by a factor running from the low-speed to the
    // high-speed factor. Nothing happens while Power is 0 or less.
    void ComputeSimulationDt(const ConfigBallKick& config);
    // The first result of a shot wins (a keeper's catch after a wall hit does not replace the wall hit).
    void SetShotResult(ShotResultType result);

    // Once the shot's path is in the ball's spline: where the ball meets the goal plane, how long it needs
    // to get there (TimeToGoalPlane), where it is at every simulation step (SpinePredictionsList) and the
    // first predicted wall contact (WallHitInfo). Without a ball spline nothing changes (logged).
    void PrecalculateTrajectoryOnSplineController();
    // The first prediction whose ball touches anything on the wall layer, with the first collider touched;
    // none when no prediction does.
    std::shared_ptr<::WallHitInfo> IsWallHit(const std::vector<SpinePrediction>& predictions);

private:
    engine::Ref<BallPhysicsController> ballPhysicsController_;
    engine::Ref<BallSplineController> ballSplineController_;
    float _simulationDt = 0.0f;
};
