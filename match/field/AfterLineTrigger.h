#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "match/field/PositionResolve.h"

// The goal line of one goal: the centre of the goal mouth on the goal plane and the nodes of the inner
// sides of the posts and of the crossbar. The goal lies across the world z axis, x growing from the left
// post to the right one and y up, so the test below works in world axes.
class AfterLineTrigger : public engine::Behaviour {
public:
    using PositionResolve = ::PositionResolve;

    engine::Ref<engine::Transform> center;      // forward along the pitch; its z is the goal plane
    engine::Ref<engine::Transform> topLimit;    // crossbar height (y)
    engine::Ref<engine::Transform> leftLimit;   // inner side of the left post (x)
    engine::Ref<engine::Transform> rightLimit;  // inner side of the right post (x)
    float ballRadius = 0.115f;

    engine::Transform* Center() const { return center.Get(); }
    engine::Transform* TopLimit() const { return topLimit.Get(); }
    engine::Transform* LeftLimit() const { return leftLimit.Get(); }
    engine::Transform* RightLimit() const { return rightLimit.Get(); }

    // Where a ball centred at ballPosition lies: not yet past the goal plane, past it with the whole ball
    // inside the mouth, past it wholly outside, or touching a post or the crossbar. A trigger missing a
    // node cannot tell and answers BeforeLine (logged).
    PositionResolve GetPositionResolveWithRadius(engine::Vector3 ballPosition) const;
    // The test itself, for a goal plane at planeZ, posts' inner sides at left and right and the crossbar's
    // underside at top.
    static PositionResolve Resolve(engine::Vector3 ballPosition, float radius, float planeZ, float left,
                                   float right, float top);
};
