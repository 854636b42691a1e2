/*
 * Turns an aim point and a drawn or simulated line into the world path the ball follows. A shot's
 * aim is first scattered and kept within the goal's touch limits, then a path is built from either
 * the player's screen points or the bot's curve. Both sources meet in one finishing sequence that
 * pads the points, reduces them to a unit-length shape, fits that shape between kick spot and
 * destination with a gravity arc, and writes it to the ball's spline. The shot record must already
 * hold its kick position, destination and power by then, and it receives the relative position of
 * the path's highest node.
 */
#include "match/shot/KickControllerPhysics.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Device.h"
#include "engine/spline/SplineNode.h"
#include "match/ball/BallSplineController.h"
#include "match/config/ConfigMain.h"
#include "match/field/AttackerBehaviourBase.h"
#include "match/field/GatesController.h"
#include "match/model/KickEventData.h"
#include "match/shot/IBotShooter.h"

namespace {

using engine::Vector2;
using engine::Vector3;

}  // namespace

// Scatters the aim by up to the deflection on x and y only, so the destination stays on the aim's
// z plane. With a deflection of 0.5 and a random vector of (0.6, -0.4, z), an aim at (1, 1) lands
// at (1.3, 0.8) before clamping.
Vector3 KickControllerPhysics::AccuracyPass(Vector3 aim, AttackerBehaviourBase& attacker,
                                            const ConfigMain& config, engine::RandomSource& random) {
    const float d = config.Kick().GetAccuracyDeflection(attacker.GetCurrentAccuracy());
    const Vector3 r = random.insideUnitSphere();
    Vector3 destination(aim.x + d * r.x, aim.y + d * r.y, aim.z);
    ClampDestinationPosition(destination);
    return destination;
}

void KickControllerPhysics::ClampDestinationPosition(Vector3& destination) {
    const GatesController* gates = GatesController::instance();
    if (gates == nullptr) return;
    const engine::Transform* left = gates->TouchLeftLimit.Get();
    const engine::Transform* right = gates->TouchRightLimit.Get();
    const engine::Transform* top = gates->TouchTopLimit.Get();
    const engine::Transform* bottom = gates->TouchBottomLimit.Get();
    // Each axis is clamped only when both of its markers exist. Taking the min and max lets the
    // two markers be placed in either order.
    if (bottom && top) {
        const float lo = bottom->position().y, hi = top->position().y;
        destination.y = engine::Mathf::Clamp(destination.y, std::min(lo, hi), std::max(lo, hi));
    }
    if (left && right) {
        const float lo = left->position().x, hi = right->position().x;
        destination.x = engine::Mathf::Clamp(destination.x, std::min(lo, hi), std::max(lo, hi));
    }
}

void KickControllerPhysics::TrajectoryPass(const ConfigMain& config, AttackerBehaviourBase& attacker,
                                           KickEventData& kick) {
    if (dynamic_cast<IBotShooter*>(&attacker) != nullptr)
        TrajectoryPassBot(config, attacker, kick);
    else
        TrajectoryPassPlayerInput(config, attacker, kick);
}

std::vector<Vector2> KickControllerPhysics::NormalizeScreenPoints(const std::vector<Vector2>& points,
                                                                  Vector2 screenSize) {
    // Dividing both axes by the same half diagonal keeps the line's proportions and makes it
    // independent of resolution: 1920 by 1080 gives about 1101 pixels. A zero screen size leaves
    // the points in pixels.
    const float halfDiagonal =
        std::sqrt(screenSize.x * screenSize.x / 4.0f + screenSize.y * screenSize.y / 4.0f);
    std::vector<Vector2> out;
    out.reserve(points.size());
    for (const Vector2& p : points) out.push_back(halfDiagonal > 0.0f ? p / halfDiagonal : p);
    if (out.empty()) return out;
    const Vector2 first = out.front();
    for (Vector2& p : out) p = p - first;
    return out;
}

void KickControllerPhysics::TrajectoryPassPlayerInput(const ConfigMain& config,
                                                      AttackerBehaviourBase& attacker, KickEventData& kick) {
    const std::vector<Vector2> screen = attacker.GetScreenPoints(kick);
    kick.curveWidth = attacker.GetCurveWidth();
    const std::vector<Vector2> flat =
        NormalizeScreenPoints(screen, {static_cast<float>(engine::Device::ScreenWidth()),
                                       static_cast<float>(engine::Device::ScreenHeight())});
    // The line's upward direction on screen is forward; its sideways wiggle is toned down.
    std::vector<Vector3> points;
    points.reserve(flat.size());
    for (const Vector2& p : flat) points.emplace_back(p.x * bendFactor, 0.0f, p.y);
    FinishTrajectory(config, std::move(points), kick);
}

void KickControllerPhysics::TrajectoryPassBot(const ConfigMain& config, AttackerBehaviourBase& attacker,
                                              KickEventData& kick) {
    auto* bot = dynamic_cast<IBotShooter*>(&attacker);
    if (bot == nullptr) return;
    FinishTrajectory(config, bot->GetSimulatedBezierCurve(kick), kick);
}

void KickControllerPhysics::FinishTrajectory(const ConfigMain& config, std::vector<Vector3> points,
                                             KickEventData& kick) {
    // The order matters: normalising needs at least one point to work on, and fitting multiplies
    // by the real distance, so it expects a chord of length one.
    points = PadShortCurve(std::move(points));
    Normalize3dSpline(points);
    FitToWorld(config, points, kick.kickPosition, kick.ballDestinationGatePlanePosition, kick.Power);
    BallSplineController* ballSpline = kick.ballSplineController().Get();
    engine::Spline* spline = ballSpline ? ballSpline->Spline() : nullptr;
    if (spline == nullptr) {
        engine::Log::Error("KickControllerPhysics: the shot has no ball spline to write its path into");
        return;
    }
    // Writing the nodes can stop early, so the fraction below divides by the spline's own node
    // count and not by the number of points. Index 2 of 5 nodes gives 0.4.
    const int top = ApplyBezierToSplineAndReturnTopMostPointIndex(*spline, points,
                                                                  kick.ballDestinationGatePlanePosition.z);
    kick.topMostPointNormalizedOnCurve =
        spline->nodeCount() > 0 ? static_cast<float>(top) / static_cast<float>(spline->nodeCount()) : 0.0f;
}

// Guarantees at least three points, which the averaged end tangents need. Two points become four,
// spaced at thirds; an empty list becomes four zero points, which normalising then spreads into a
// straight line.
std::vector<Vector3> KickControllerPhysics::PadShortCurve(std::vector<Vector3> points) {
    if (points.size() >= 3) return points;
    const Vector3 first = points.empty() ? Vector3::Zero() : points.front();
    const Vector3 last = points.empty() ? Vector3::Zero() : points.back();
    return {first, Vector3::Lerp(first, last, 1.0f / 3.0f), Vector3::Lerp(first, last, 2.0f / 3.0f), last};
}

void KickControllerPhysics::Normalize3dSpline(std::vector<Vector3>& points) {
    if (points.empty()) return;
    const Vector3 first = points.front();
    const Vector3 chord = points.back() - first;
    const float length = chord.magnitude();
    const std::size_t n = points.size();
    if (length <= 1e-5f) {
        // No direction to turn: the shot flies straight at its destination.
        for (std::size_t i = 0; i < n; ++i)
            points[i] = {n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f, 0.0f, 0.0f};
        return;
    }
    // Moves the first point to the origin and the last to (1, 0, 0), keeping the sideways shape in
    // proportion to the chord.
    const engine::Quaternion turn = engine::Quaternion::FromToRotation(chord / length, Vector3::Right());
    for (Vector3& p : points) p = turn * ((p - first) / length);
}

void KickControllerPhysics::FitToWorld(const ConfigMain& config, std::vector<Vector3>& points, Vector3 start,
                                       Vector3 end, float speed) {
    const ConfigBallKick& kick = config.Kick();
    const ConfigCurve& curve = config.Curve();
    // Keeps the flight time finite when the shot has no power. The division by 3.6 converts km/h
    // to m/s, so 90 becomes 25.
    if (speed <= 0.0f) speed = kick.SpeedRange().x / 3.6f;
    const Vector3 span = end - start;
    const float distance = span.magnitude();
    const Vector3 direction = distance > 1e-5f ? span / distance : Vector3::Zero();
    const engine::Quaternion turn = engine::Quaternion::FromToRotation(Vector3::Right(), direction);

    const float s = kick.NormalizedSpeed(speed);
    // The compensation is subtracted from gravity below. With limits of -2 and -6 and a normalised
    // speed of 0.25 it is -3, which turns a gravity of -9.81 into -6.81.
    increaseHeightArcByOpposingGravity =
        curve.minGravityCompesationY + s * (curve.maxGravityCompesationY - curve.minGravityCompesationY);
    // Already halved, so the height formula uses a * t * t directly.
    const float a = engine::Mathf::Clamp01(curve.gravityCurveFactorWithDistance.Evaluate(distance)) *
                    (engine::Physics::gravity().y - increaseHeightArcByOpposingGravity) * 0.5f;

    // Uses the straight distance, so a bend does not lengthen the flight.
    const float flightTime = speed > 0.0f ? distance / speed : 0.0f;
    // Solves for the launch speed that reaches the end height on time. Rising 2 in 1 second with a
    // = -4 needs 6, and the last point then gets 6 - 4 = 2.
    const float vy =
        flightTime > 0.0f ? ((end.y - start.y) - a * flightTime * flightTime) / flightTime : 0.0f;
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3 v = turn * (distance * points[i]);
        const float c = n > 1 ? flightTime * static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
        // Only x and z come from the drawn shape; its own height is discarded for the arc. Points
        // share the flight time equally by index, whatever their spacing.
        points[i] = {start.x + v.x, start.y + vy * c + a * c * c, start.z + v.z};
    }
}

int KickControllerPhysics::ApplyBezierToSplineAndReturnTopMostPointIndex(engine::Spline& spline,
                                                                         const std::vector<Vector3>& points,
                                                                         float maxZ) {
    const auto unit = [](Vector3 v) { return Vector3::Normalize(v); };
    const std::size_t n = points.size();
    std::vector<engine::SplineNode> nodes;
    nodes.reserve(n);
    // Only heights above zero count, and the first of equal heights wins; a path that never rises
    // above zero returns 0.
    int top = 0;
    float topHeight = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3 p = points[i];
        Vector3 direction;
        if (n < 3) {
            direction = n > 1 ? unit(points[1] - points[0]) : Vector3::Zero();
        } else if (i == 0) {
            direction = (unit(points[1] - points[0]) + unit(points[2] - points[1])) * 0.5f;
        } else if (i == n - 1) {
            direction = (unit(points[i] - points[i - 1]) + unit(points[i - 1] - points[i - 2])) * 0.5f;
        } else {
            // Inner tangents average the two neighbouring directions and are renormalised. The end
            // tangents are not, so their handles shorten where the path bends.
            direction = unit((unit(points[i] - points[i - 1]) + unit(points[i + 1] - points[i])) * 0.5f);
        }
        nodes.emplace_back(p, p + direction * splineTangetDirectionScale);
        if (p.y > topHeight) {
            topHeight = p.y;
            top = static_cast<int>(i);
        }
        // The first point beyond the limit is still added, so the path crosses the plane before it
        // is cut. With a limit of 10, depths 0, 4, 8, 12, 16 give four nodes.
        if (p.z > maxZ) break;
    }
    spline.SetNodes(std::move(nodes));
    return top;
}
