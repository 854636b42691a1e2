#include "match/model/KickEventData.h"

#include <utility>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "match/config/ConfigBallKick.h"

KickEventData::KickEventData(engine::Ref<BallPhysicsController> ballPhysicsController,
                             engine::Ref<BallSplineController> ballSplineController)
    : ballPhysicsController_(std::move(ballPhysicsController)),
      ballSplineController_(std::move(ballSplineController)) {}

void KickEventData::ComputeSimulationDt(const ConfigBallKick& config) {
    if (!(Power > 0.0f)) return;
    const float s = config.NormalizedSpeed(Power);
    const float factor =
        config.minSimulationDtFactorAtLowSpeeds +
        s * (config.maxSimulationDtFactorAtHighSpeeds - config.minSimulationDtFactorAtLowSpeeds);
    _simulationDt = engine::Time::fixedDeltaTime() / factor;
}

void KickEventData::SetShotResult(ShotResultType result) {
    if (!ShotResult) ShotResult = result;
}
