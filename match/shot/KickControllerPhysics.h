#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Random.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/spline/Spline.h"

class AttackerBehaviourBase;
class ConfigMain;
class KickEventData;

// Turns an aim point and a swipe into the ball's flight path. The accuracy pass scatters the aim point by
// the attacker's accuracy; the trajectory pass bends the swipe's shape into a horizontal course from the
// kick spot to the destination on the goal plane, lifts it on a ballistic arc whose drop depends on the
// shot's speed and distance, and writes it as the nodes of the ball's spline. Added to the kick
// controller's object when the controller starts. Main thread only.
class KickControllerPhysics : public engine::Behaviour {
public:
    float bendFactor = 0.22f;                          // scale of the swipe's sideways deviation
    float increaseHeightArcByOpposingGravity = -2.5f;  // the current shot's gravity offset
    float splineTangetDirectionScale = 0.1f;           // length of a node's direction handle

    // The aim point scattered within the attacker's accuracy deflection on the goal plane (z unchanged),
    // clamped into the goal's touch limits.
    engine::Vector3 AccuracyPass(engine::Vector3 aim, AttackerBehaviourBase& attacker,
                                 const ConfigMain& config, engine::RandomSource& random);
    // The bot's path when the attacker simulates its swipe, else the drawn line's.
    void TrajectoryPass(const ConfigMain& config, AttackerBehaviourBase& attacker, KickEventData& kick);
    void TrajectoryPassPlayerInput(const ConfigMain& config, AttackerBehaviourBase& attacker,
                                   KickEventData& kick);
    void TrajectoryPassBot(const ConfigMain& config, AttackerBehaviourBase& attacker, KickEventData& kick);

    // y between the heights of the goal's bottom and top touch limits, x between its left and right ones,
    // z unchanged; nothing without a goal.
    static void ClampDestinationPosition(engine::Vector3& destination);
    static float ComputeHeightAtTime(float initialVerticalVelocity, float time, float gravity) {
        return initialVerticalVelocity * time + 0.5f * gravity * time * time;
    }

    // The screen points, divided by half the screen's diagonal and moved to start at (0, 0).
    static std::vector<engine::Vector2> NormalizeScreenPoints(const std::vector<engine::Vector2>& points,
                                                              engine::Vector2 screenSize);
    // A curve of fewer than three points as four points on its chord (first to last).
    static std::vector<engine::Vector3> PadShortCurve(std::vector<engine::Vector3> points);
    // The curve turned and scaled to run from (0, 0, 0) to (1, 0, 0), its bend along z; a curve whose ends
    // meet becomes that straight line.
    static void Normalize3dSpline(std::vector<engine::Vector3>& points);
    // The normalised curve stretched from start to end as the shot's flight at that speed (m/s): the
    // curve's shape sets the horizontal course, the height follows the arc, the points equally spaced in
    // time. A speed of 0 or less counts as the slowest of the configured range.
    void FitToWorld(const ConfigMain& config, std::vector<engine::Vector3>& points, engine::Vector3 start,
                    engine::Vector3 end, float speed);
    // The points as the spline's nodes, up to and including the first one beyond maxZ; the index of the
    // highest node (0 while none is above the ground).
    int ApplyBezierToSplineAndReturnTopMostPointIndex(engine::Spline& spline,
                                                      const std::vector<engine::Vector3>& points, float maxZ);

private:
    void FinishTrajectory(const ConfigMain& config, std::vector<engine::Vector3> points, KickEventData& kick);
};
