/*
 * Derives a shot's forecast from its power and its spline. The spline controller samples the path
 * and supplies the time to the goal plane and the predicted positions, which IsWallHit then tests
 * against the wall layer with physics overlap queries. The results stay in the record for its
 * later readers.
 */
#include "match/model/KickEventData.h"

#include <utility>

#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "match/MatchLayers.h"
#include "match/ball/BallSplineController.h"
#include "match/config/ConfigBallKick.h"
#include "match/field/WallHitInfo.h"

KickEventData::KickEventData(engine::Ref<BallPhysicsController> ballPhysicsController,
                             engine::Ref<BallSplineController> ballSplineController)
    : ballPhysicsController_(std::move(ballPhysicsController)),
      ballSplineController_(std::move(ballSplineController)) {}

void KickEventData::ComputeSimulationDt(const ConfigBallKick& config) {
    // Written as a negation so that a NaN power is turned away too.
    if (!(Power > 0.0f)) return;
    const float s = config.NormalizedSpeed(Power);
    const float factor =
        config.minSimulationDtFactorAtLowSpeeds +
        s * (config.maxSimulationDtFactorAtHighSpeeds - config.minSimulationDtFactorAtLowSpeeds);
    // With s 0.5 and factors 1 and 3, the factor is 1 + 0.5 x 2 = 2, so a fixed step of 0.02 s
    // becomes 0.01 s.
    _simulationDt = engine::Time::fixedDeltaTime() / factor;
}

void KickEventData::SetShotResult(ShotResultType result) {
    if (!ShotResult) ShotResult = result;
}

int KickEventData::wallLayer() {
    // A missing layer is stored as 0, not -1, so the lookup and its warning happen once per
    // record.
    if (_wallLayer == -1) {
        _wallLayer = engine::LayerMask::ToMask(engine::LayerMask::NameToLayer(MatchLayers::WallLayer));
        if (_wallLayer == 0)
            engine::Log::Warning("KickEventData: no layer is named WallLayer; no wall is hit");
    }
    return _wallLayer;
}

void KickEventData::PrecalculateTrajectoryOnSplineController() {
    BallSplineController* spline = ballSplineController_.Get();
    if (spline == nullptr) {
        engine::Log::Error("KickEventData: no ball spline to precalculate the shot on");
        return;
    }
    // The order matters: the path is sampled first, and the wall check needs the predictions
    // stored just before it.
    spline->SampleSplinePathToGoalPlaneAndSetInternalPredictionRate(*this);
    TimeToGoalPlane = spline->GetTimeToPredictedPosition(*this);
    SpinePredictionsList = spline->ComputeSpinePredictionsForKick(*this);
    WallHitInfo = IsWallHit(SpinePredictionsList);
}

std::shared_ptr<WallHitInfo> KickEventData::IsWallHit(const std::vector<SpinePrediction>& predictions) {
    const int mask = wallLayer();
    if (mask == 0) return nullptr;
    for (const SpinePrediction& prediction : predictions) {
        const std::vector<engine::Collider*> touched =
            engine::Physics::OverlapSphere(prediction.position, ballRadius, mask);
        // The leading :: names the class, which the member of the same name hides here.
        if (!touched.empty()) return std::make_shared<::WallHitInfo>(touched.front(), prediction);
    }
    return nullptr;
}
