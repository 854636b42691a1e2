#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/tween/AnimationCurve.h"
#include "match/ball/BallController.h"
#include "match/ball/BallGearModels.h"

class MatchCurves;

// Builds the ball of a match scene from its scene data (content/match/Ball.json, its speed curves named
// from the match curve table): the ball's spline object at the world origin with its flight controller, and
// the ball itself: its root (state, announcement, camera shake, the keeper's hand constraint), the spin
// pivot and the visual with the rigid body, collider, trail, effects and the model roots.
class BallBuilder {
public:
    static constexpr std::string_view DefaultPath = "match/Ball.json";

    struct Data {
        float radius = 0.115f;
        float mass = 0.43f;
        float drag = 0.0f;
        float angularDrag = 0.05f;
        float bounciness = 0.5f;
        float friction = 0.5f;
        float maxAngularVelocity = 7.0f;
        // The ball's state values (the defaults are BallPhysicsController's own).
        float netCollisionLimitForce = 850.0f;
        float forwardSpeed = 400.0f;
        float sideSpeed = 200.0f;
        float trailFadeInDuration = 1.0f;
        float allowCollisionDetectionAfter = 0.5f;
        float reflectImpulseMultiplier = 9.5f;
        bool skipLowAngleWallCollision = true;
        float wallCollisionAngleLimit = 15.0f;
        float wallReflectionDampening = 1000.0f;
        // The flight.
        float speedToDistanceMultiplier = 0.01f;
        bool smoothRotation = true;
        float rotationSpeed = 3.0f;
        engine::AnimationCurve speedCurveUp = engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
        engine::AnimationCurve speedCurveDown = engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
        // The trail.
        float trailTime = 0.6f;
        float trailWidth = 0.18f;
        float trailMinVertexDistance = 0.1f;
        engine::Color trailColor = engine::Color::White();
    };

    // The data or nothing, with the reason in `error`: unknown keys, wrong types, an unknown curve, a
    // radius or mass of 0 or less, a trail colour that is no "#RRGGBB" or "#RRGGBBAA".
    static std::optional<Data> FromJson(const nlohmann::json& document, const MatchCurves& curves,
                                        std::string& error);
    // The shipped data with the shipped curves.
    static std::optional<Data> LoadShipped(std::string& error);

    // The ball and its spline object, awake, in the scene being built (or the active scene). Without gear
    // models only the default model shows.
    static BallController* Build(const Data& data, std::shared_ptr<BallGearModels> gearModels);
};
