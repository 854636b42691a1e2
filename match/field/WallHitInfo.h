#pragma once

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "match/ball/SpinePrediction.h"

// The predicted wall contact of a shot: the wall collider the ball will touch first and the predicted ball
// point where it does. Built once per shot, before the ball moves, and kept by the shot record.
class WallHitInfo {
public:
    WallHitInfo(engine::Ref<engine::Collider> hitCollider, const SpinePrediction& contactPrediction)
        : hitCollider(hitCollider), contactPrediction(contactPrediction) {}

    engine::Ref<engine::Collider> hitCollider;
    SpinePrediction contactPrediction;
};
