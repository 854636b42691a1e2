/*
 * Classifies a ball against the goal mouth: the member function reads the limits from the scene
 * nodes and the static Resolve compares plain numbers.
 */
#include "match/field/AfterLineTrigger.h"

#include "engine/core/Log.h"

AfterLineTrigger::PositionResolve AfterLineTrigger::GetPositionResolveWithRadius(
    engine::Vector3 ballPosition) const {
    if (!center || !topLimit || !leftLimit || !rightLimit) {
        engine::Log::Error("AfterLineTrigger: a goal-line node is missing");
        return PositionResolve::BeforeLine;
    }
    return Resolve(ballPosition, ballRadius, center->position().z, leftLimit->position().x,
                   rightLimit->position().x, topLimit->position().y);
}

AfterLineTrigger::PositionResolve AfterLineTrigger::Resolve(engine::Vector3 p, float r, float planeZ,
                                                            float left, float right, float top) {
    // The ball's centre decides here, not its edge.
    if (p.z <= planeZ) return PositionResolve::BeforeLine;
    // With left = -3 and r = 0.1, x = -2.8 is clear of the post, x = -3 overlaps it (Undefined)
    // and x = -3.2 is a Miss.
    if (left <= p.x - r && right >= p.x + r && top >= p.y + r) return PositionResolve::Score;
    if (p.x + r < left || right < p.x - r || top < p.y - r) return PositionResolve::Miss;
    return PositionResolve::Undefined;
}
